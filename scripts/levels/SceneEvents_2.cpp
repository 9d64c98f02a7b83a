// "Level2single": the Tomb arena against the computer.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_2 final : public LevelTemplateScript {
public:
    SceneEvents_2()
        : LevelTemplateScript(levels::kTomb, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_2);

}  // namespace scripts
