// Player 1's pistol bullet. It carries a "flash" actor slot that nothing uses.

#include "scripts/actors/BulletScript.h"

namespace scripts {

class ActorEvents_4 final : public BulletScript {
public:
    tarvex::Actor* _flash = nullptr;

    explicit ActorEvents_4(tarvex::Actor* a) : BulletScript(a, 0) { attribute("flash", "_flash", _flash); }
};

TARVEX_REGISTER_SCRIPT(ActorEvents_4);

}  // namespace scripts
