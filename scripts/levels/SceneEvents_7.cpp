// "Level6": a spare arena that no menu leads to; crates only, no health bars.

#include "scripts/levels/LevelTemplateScript.h"

namespace scripts {

class SceneEvents_7 final : public LevelTemplateScript {
public:
    SceneEvents_7() : LevelTemplateScript(levels::kBonusArena, {Step::CratePickupP1, Step::CratePickupP2}) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_7);

}  // namespace scripts
