// "Level4single": the Pyramid arena against the computer.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_5 final : public LevelTemplateScript {
public:
    SceneEvents_5()
        : LevelTemplateScript(levels::kPyramid, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_5);

}  // namespace scripts
