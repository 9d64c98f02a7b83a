// Player 2's rifle bullet.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_34 final : public BulletScript {
public:
    explicit ActorEvents_34(tarvex::Actor* a) : BulletScript(a, 0) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_34);

}  // namespace scripts
