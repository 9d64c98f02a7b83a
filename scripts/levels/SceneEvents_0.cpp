// "Level1single": the Waterfall arena against the computer.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_0 final : public LevelTemplateScript {
public:
    SceneEvents_0()
        : LevelTemplateScript(levels::kWaterfall, {Step::CratePickupP1, Step::HealthBars, Step::CratePickupP2}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_0);

}  // namespace scripts
