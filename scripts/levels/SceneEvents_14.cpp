// "Level7": a spare arena that no menu leads to; crates only, no health bars.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_14 final : public LevelTemplateScript {
public:
    SceneEvents_14() : LevelTemplateScript(levels::kBonusArena, {Step::CratePickupP1, Step::CratePickupP2}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_14);

}  // namespace scripts
