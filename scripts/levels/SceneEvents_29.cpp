// "Level2multiplayer": the Tomb arena, two players.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_29 final : public LevelTemplateScript {
public:
    SceneEvents_29()
        : LevelTemplateScript(levels::kTomb, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_29);

}  // namespace scripts
