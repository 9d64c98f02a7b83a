// "Level5multiplayer": the Castle arena, two players.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_32 final : public LevelTemplateScript {
public:
    SceneEvents_32()
        : LevelTemplateScript(levels::kCastle,
                              {Step::PortraitsToLayer4, Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_32);

}  // namespace scripts
