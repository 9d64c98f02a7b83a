// Player 2's machine-gun bullet.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_44 final : public BulletScript {
public:
    explicit ActorEvents_44(tarvex::Actor* a) : BulletScript(a, 0) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_44);

}  // namespace scripts
