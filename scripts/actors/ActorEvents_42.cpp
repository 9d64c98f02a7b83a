// Player 1's machine-gun bullet.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_42 final : public BulletScript {
public:
    explicit ActorEvents_42(tarvex::Actor* a) : BulletScript(a, 0) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_42);

}  // namespace scripts
