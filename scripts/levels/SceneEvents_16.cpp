// "single1", a monster spawner scene: slow monsters drop in over the middle.

#include "scripts/levels/MonsterSpawnerScript.h"

namespace scripts {

class SceneEvents_16 final : public MonsterSpawnerScript {
public:
    SceneEvents_16() : MonsterSpawnerScript(levels::kSingle1) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_16);

}  // namespace scripts
