// "single4", a monster spawner scene: slow monsters drop in right of the middle.

#include "scripts/levels/MonsterSpawnerScript.h"

namespace scripts {

class SceneEvents_19 final : public MonsterSpawnerScript {
public:
    SceneEvents_19() : MonsterSpawnerScript(levels::kSingle4) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_19);

}  // namespace scripts
