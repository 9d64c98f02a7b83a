// Player 1's grenade: its explosion keeps the default animation, which credits player 1.

#include "scripts/actors/GrenadeScript.h"

namespace scripts {

class ActorEvents_105 final : public GrenadeScript {
public:
    explicit ActorEvents_105(tarvex::Actor* a) : GrenadeScript(a, "") {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_105);

}  // namespace scripts
