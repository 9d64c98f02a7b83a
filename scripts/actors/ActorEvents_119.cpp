// The name popup of weapon 0 (pistol), shown for 2000 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_119 final : public TimedEffectScript {
public:
    explicit ActorEvents_119(tarvex::Actor* a) : TimedEffectScript(a, 2000) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_119);

}  // namespace scripts
