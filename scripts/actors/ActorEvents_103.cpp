// The dust puff where a fighter jumps, shown for 250 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_103 final : public TimedEffectScript {
public:
    explicit ActorEvents_103(tarvex::Actor* a) : TimedEffectScript(a, 250) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_103);

}  // namespace scripts
