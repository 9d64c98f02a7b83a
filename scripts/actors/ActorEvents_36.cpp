// The name popup of weapon 2 (rifle), shown for 2000 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_36 final : public TimedEffectScript {
public:
    explicit ActorEvents_36(tarvex::Actor* a) : TimedEffectScript(a, 2000) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_36);

}  // namespace scripts
