// Player 2's lives display. It ends the match when player 2 has no lives left (in
// the endless levels, once player 1 has none either). The selection screens use
// one as their lives picker and set its frame themselves; there it does nothing.

#include "scripts/actors/LivesDisplayScript.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_50 final : public LivesDisplayScript {
public:
    explicit ActorEvents_50(tarvex::Actor* a)
        : LivesDisplayScript(a, Rule{.lives = ids::attr::kLives2,
                                     .outAtOrBelowZero = true,
                                     .partnerLives = ids::attr::kLives,
                                     .partnerOutAtOrBelowZero = true,
                                     .idleOnSelectionScenes = true}) {}
};

TARVEX_REGISTER_SCRIPT(ActorEvents_50);

}  // namespace scripts
