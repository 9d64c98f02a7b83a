// The spark where a bullet hits a tile, shown for 100 ms.

#include "scripts/actors/TimedEffectScript.h"

namespace scripts {

class ActorEvents_91 final : public TimedEffectScript {
public:
    explicit ActorEvents_91(tarvex::Actor* a) : TimedEffectScript(a, 100) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_91);

}  // namespace scripts
