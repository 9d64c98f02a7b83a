// "Level4endless": the Pyramid arena against endless monsters.

#include "scripts/levels/EndlessLevelScript.h"

namespace scripts {

class SceneEvents_31 final : public EndlessLevelScript {
public:
    SceneEvents_31() : EndlessLevelScript(levels::kPyramidEndless) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_31);

}  // namespace scripts
