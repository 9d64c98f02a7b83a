// "Level4multiplayer": the Pyramid arena, two players.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_27 final : public LevelTemplateScript {
public:
    SceneEvents_27()
        : LevelTemplateScript(levels::kPyramid, {Step::CratePickupP1, Step::CratePickupP2, Step::HealthBars}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_27);

}  // namespace scripts
