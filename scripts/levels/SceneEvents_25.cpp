// "Level2endless": the Tomb arena against endless monsters.

#include "scripts/levels/EndlessLevelScript.h"

namespace scripts {

class SceneEvents_25 final : public EndlessLevelScript {
public:
    SceneEvents_25() : EndlessLevelScript(levels::kTombEndless) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_25);

}  // namespace scripts
