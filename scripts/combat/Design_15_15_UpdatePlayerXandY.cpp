// Publishes player 1's fighter position every step: "Player X", "Player Y" and
// "gun 1x" (the x less 5), which player 1's gun holder places the gun by.

#include "scripts/combat/PositionPublisher.h"

namespace scripts {

class Design_15_15_UpdatePlayerXandY final : public PositionPublisher {
public:
    explicit Design_15_15_UpdatePlayerXandY(tarvex::Actor* a) : PositionPublisher(a, kPlayer1Position) {}
};

TARVEX_REGISTER_SCRIPT(Design_15_15_UpdatePlayerXandY);

}  // namespace scripts
