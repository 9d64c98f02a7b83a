// The slow monster walks at 5.

#include "scripts/actors/WalkingMonsterScript.h"

namespace scripts {

class ActorEvents_195 final : public WalkingMonsterScript {
public:
    explicit ActorEvents_195(tarvex::Actor* a) : WalkingMonsterScript(a, 5) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_195);

}  // namespace scripts
