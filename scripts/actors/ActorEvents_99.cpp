// The shell casing ejected on a shot; after a second it stays as a picture.

#include "scripts/actors/DecalScript.h"

namespace scripts {

class ActorEvents_99 final : public DecalScript {
public:
    explicit ActorEvents_99(tarvex::Actor* a)
        : DecalScript(a, Names{"bulletimage", "_bulletimage", "bulletinstance", "_bulletinstance"}) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_99);

}  // namespace scripts
