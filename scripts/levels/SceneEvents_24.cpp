// "Level1multiplayer": the Waterfall arena, two players.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_24 final : public LevelTemplateScript {
public:
    SceneEvents_24()
        : LevelTemplateScript(levels::kWaterfall, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_24);

}  // namespace scripts
