// Player 2's shotgun pellet: gone 500 ms after the shot if it hits nothing.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_30 final : public BulletScript {
public:
    explicit ActorEvents_30(tarvex::Actor* a) : BulletScript(a, 500) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_30);

}  // namespace scripts
