// Player 1's shotgun pellet: gone 500 ms after the shot if it hits nothing.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_28 final : public BulletScript {
public:
    explicit ActorEvents_28(tarvex::Actor* a) : BulletScript(a, 500) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_28);

}  // namespace scripts
