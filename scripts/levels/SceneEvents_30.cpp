// "Level3multiplayer": the Future arena, two players.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_30 final : public LevelTemplateScript {
public:
    SceneEvents_30()
        : LevelTemplateScript(levels::kFuture, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_30);

}  // namespace scripts
