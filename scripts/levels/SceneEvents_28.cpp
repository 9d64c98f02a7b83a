// "Level5endless": the Castle arena against endless monsters.

#include "scripts/levels/EndlessLevelScript.h"

namespace scripts {

class SceneEvents_28 final : public EndlessLevelScript {
public:
    SceneEvents_28() : EndlessLevelScript(levels::kCastleEndless) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_28);

}  // namespace scripts
