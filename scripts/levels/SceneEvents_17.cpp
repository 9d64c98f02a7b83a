// "single2", a monster spawner scene: drops no monsters.

#include "scripts/levels/MonsterSpawnerScript.h"

namespace scripts {

class SceneEvents_17 final : public MonsterSpawnerScript {
public:
    SceneEvents_17() : MonsterSpawnerScript(levels::kSingle2) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_17);

}  // namespace scripts
