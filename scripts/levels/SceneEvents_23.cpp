// "Level1endless": the Waterfall arena against endless monsters.

#include "scripts/levels/EndlessLevelScript.h"

namespace scripts {

class SceneEvents_23 final : public EndlessLevelScript {
public:
    SceneEvents_23() : EndlessLevelScript(levels::kWaterfallEndless) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_23);

}  // namespace scripts
