// Player 1's grenade counter.

#include "scripts/actors/GrenadeCounterScript.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_248 final : public GrenadeCounterScript {
public:
    // Only the attribute name sets this class apart from ActorEvents_254, which hands kGAmmo2 to
    // the same base.
    explicit ActorEvents_248(tarvex::Actor* a) : GrenadeCounterScript(a, ids::attr::kGAmmo) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_248);

}  // namespace scripts
