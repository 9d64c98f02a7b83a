// "Level3single": the Future arena against the computer.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_4 final : public LevelTemplateScript {
public:
    SceneEvents_4()
        : LevelTemplateScript(levels::kFuture, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_4);

}  // namespace scripts
