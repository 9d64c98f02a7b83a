// Player 1's ammunition bar.

#include "scripts/actors/AmmoBarScript.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_252 final : public AmmoBarScript {
public:
    // The base reads kAmmo anew every step: ten bullets give frame 5, and so do nine.
    explicit ActorEvents_252(tarvex::Actor* a) : AmmoBarScript(a, ids::attr::kAmmo) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_252);

}  // namespace scripts
