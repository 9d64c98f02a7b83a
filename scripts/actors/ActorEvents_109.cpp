// Player 2's grenade: its explosion shows the animation "2", which credits player 2.

#include "scripts/actors/GrenadeScript.h"

namespace scripts {

class ActorEvents_109 final : public GrenadeScript {
public:
    explicit ActorEvents_109(tarvex::Actor* a) : GrenadeScript(a, "2") {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_109);

}  // namespace scripts
