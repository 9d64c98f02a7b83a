// "Level5single": the Castle arena against the computer.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_6 final : public LevelTemplateScript {
public:
    SceneEvents_6()
        : LevelTemplateScript(levels::kCastle,
                              {Step::PortraitsToLayer4, Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_6);

}  // namespace scripts
