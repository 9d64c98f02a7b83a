// "Versus5", a monster spawner scene: slow monsters drop in at either side, behind the scene.

#include "scripts/levels/MonsterSpawnerScript.h"

namespace scripts {

class SceneEvents_22 final : public MonsterSpawnerScript {
public:
    SceneEvents_22() : MonsterSpawnerScript(levels::kVersus5) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_22);

}  // namespace scripts
