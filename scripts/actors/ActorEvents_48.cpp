// Player 1's lives display. It ends the match when player 1 has no lives left (in
// the endless levels, once player 2 has none either).

#include "scripts/actors/LivesDisplayScript.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_48 final : public LivesDisplayScript {
public:
    explicit ActorEvents_48(tarvex::Actor* a)
        : LivesDisplayScript(a, Rule{.lives = ids::attr::kLives,
                                     .outAtOrBelowZero = false,
                                     .partnerLives = ids::attr::kLives2,
                                     .partnerOutAtOrBelowZero = false,
                                     .idleOnSelectionScenes = false}) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_48);

}  // namespace scripts
