// Player 2's pistol bullet.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_24 final : public BulletScript {
public:
    explicit ActorEvents_24(tarvex::Actor* a) : BulletScript(a, 0) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_24);

}  // namespace scripts
