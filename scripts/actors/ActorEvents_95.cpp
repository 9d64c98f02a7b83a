// The grave left where a fighter died; after a second it stays as a picture.

#include "scripts/actors/DecalScript.h"

namespace scripts {

class ActorEvents_95 final : public DecalScript {
public:
    explicit ActorEvents_95(tarvex::Actor* a)
        : DecalScript(a, Names{"graveimage", "_graveimage", "graveinstance", "_graveinstance"}) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_95);

}  // namespace scripts
