// "single3", a monster spawner scene: drops no monsters (its drop cycle ends at the start).

#include "scripts/levels/MonsterSpawnerScript.h"

namespace scripts {

class SceneEvents_18 final : public MonsterSpawnerScript {
public:
    SceneEvents_18() : MonsterSpawnerScript(levels::kSingle3) {}
};

TARVEX_REGISTER_SCRIPT(SceneEvents_18);

}  // namespace scripts
