// Publishes player 2's fighter position every step: "Player 2 X", "Player 2 y"
// and "Gun 2x" (the x less 5), which player 2's gun holder places the gun by.

#include "scripts/combat/PositionPublisher.h"

namespace scripts {

class Design_16_16_UpdatePlayer2XandY final : public PositionPublisher {
public:
    explicit Design_16_16_UpdatePlayer2XandY(tarvex::Actor* a) : PositionPublisher(a, kPlayer2Position) {}
};

TARVEX_REGISTER_SCRIPT(Design_16_16_UpdatePlayer2XandY);

}  // namespace scripts
