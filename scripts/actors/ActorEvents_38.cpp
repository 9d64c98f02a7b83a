// The name popup of weapon 1 (shotgun), shown for 2000 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_38 final : public TimedEffectScript {
public:
    explicit ActorEvents_38(tarvex::Actor* a) : TimedEffectScript(a, 2000) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_38);

}  // namespace scripts
