// "single5", a monster spawner scene: slow monsters drop in at either side, behind the scene.

#include "scripts/levels/MonsterSpawnerScript.h"

namespace scripts {

class SceneEvents_20 final : public MonsterSpawnerScript {
public:
    SceneEvents_20() : MonsterSpawnerScript(levels::kSingle5) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_20);

}  // namespace scripts
