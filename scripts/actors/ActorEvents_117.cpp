// The name popup of weapon 3 (machine gun), shown for 2000 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_117 final : public TimedEffectScript {
public:
    explicit ActorEvents_117(tarvex::Actor* a) : TimedEffectScript(a, 2000) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_117);

}  // namespace scripts
