#pragma once
// A player's grenade counter: every step it shows the animation named by the
// number of grenades left ("0" to "3").

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Value.h"

namespace scripts {

class GrenadeCounterScript : public tarvex::ActorScript {
public:
    GrenadeCounterScript(tarvex::Actor* a, const char* grenades) : ActorScript(a), grenades_(grenades) {}

    void init() override {
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!actor) return;
            // The current animation is not restarted when the count stays the same.
            actor->setAnimation(tarvex::Std::string(tarvex::Engine::getGameAttribute(grenades_)));
        });
    }

private:
    const char* grenades_;
};

}  // namespace scripts
