// Player 2's grenade counter.

#include "scripts/actors/GrenadeCounterScript.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_254 final : public GrenadeCounterScript {
public:
    // Shares its base with ActorEvents_248; kGAmmo2 in place of kGAmmo is what ties it to player
    // 2.
    explicit ActorEvents_254(tarvex::Actor* a) : GrenadeCounterScript(a, ids::attr::kGAmmo2) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_254);

}  // namespace scripts
