// Player 2's ammunition bar.

#include "scripts/actors/AmmoBarScript.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_256 final : public AmmoBarScript {
public:
    // The base keeps this pointer without copying the text, so the name has to outlive the script.
    explicit ActorEvents_256(tarvex::Actor* a) : AmmoBarScript(a, ids::attr::kAmmo2) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_256);

}  // namespace scripts
