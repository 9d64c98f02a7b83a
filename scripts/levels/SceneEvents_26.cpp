// "Level3endless": the Future arena against endless monsters.

#include "scripts/levels/EndlessLevelScript.h"

namespace scripts {

class SceneEvents_26 final : public EndlessLevelScript {
public:
    SceneEvents_26() : EndlessLevelScript(levels::kFutureEndless) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_26);

}  // namespace scripts
