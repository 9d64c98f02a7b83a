// Publishes player 1's fighter position every step: "Player X", "Player Y" and
// "gun 1x" (the x less 5), which player 1's gun holder places the gun by.

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_15_15_UpdatePlayerXandY : public ActorScript {
public:
    explicit Design_15_15_UpdatePlayerXandY(Actor* a) : ActorScript(a) { attribute("Actor", "actor", actor); }

    void init() override {
        if (!actor) return;
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!enabled()) return;
            Engine::setGameAttribute("Player X", actor->getX());
            Engine::setGameAttribute("Player Y", actor->getY());
            Engine::setGameAttribute("gun 1x", Engine::getGameAttribute("Player X").asNumber() - 5);
        });
    }
};

TARVEX_REGISTER_SCRIPT(Design_15_15_UpdatePlayerXandY);

}  // namespace scripts
