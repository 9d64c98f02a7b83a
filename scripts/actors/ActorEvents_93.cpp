// The flash at the gun's muzzle on a shot, shown for 100 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_93 final : public TimedEffectScript {
public:
    explicit ActorEvents_93(tarvex::Actor* a) : TimedEffectScript(a, 100) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_93);

}  // namespace scripts
