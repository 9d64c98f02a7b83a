// Player 1's rifle bullet.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_32 final : public BulletScript {
public:
    explicit ActorEvents_32(tarvex::Actor* a) : BulletScript(a, 0) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_32);

}  // namespace scripts
