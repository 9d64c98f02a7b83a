// Publishes player 2's fighter position every step: "Player 2 X", "Player 2 y"
// and "Gun 2x" (the x less 5), which player 2's gun holder places the gun by.

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_16_16_UpdatePlayer2XandY : public ActorScript {
public:
    explicit Design_16_16_UpdatePlayer2XandY(Actor* a) : ActorScript(a) { attribute("Actor", "actor", actor); }

    void init() override {
        if (!actor) return;
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!enabled()) return;
            Engine::setGameAttribute("Player 2 X", actor->getX());
            Engine::setGameAttribute("Player 2 y", actor->getY());
            Engine::setGameAttribute("Gun 2x", Engine::getGameAttribute("Player 2 X").asNumber() - 5);
        });
    }
};

TARVEX_REGISTER_SCRIPT(Design_16_16_UpdatePlayer2XandY);

}  // namespace scripts
