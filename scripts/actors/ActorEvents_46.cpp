// The "NO AMMO!" popup over a fighter, shown for 1000 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_46 final : public TimedEffectScript {
public:
    explicit ActorEvents_46(tarvex::Actor* a) : TimedEffectScript(a, 1000) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_46);

}  // namespace scripts
