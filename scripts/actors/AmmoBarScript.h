#pragma once
// A player's ammunition bar: every step its frame shows the bullets left, one mark
// per two bullets rounded up (30 and 29 show 15 marks, 1 shows one, 0 none).

#include <cmath>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"

namespace scripts {

class AmmoBarScript : public tarvex::ActorScript {
public:
    AmmoBarScript(tarvex::Actor* a, const char* ammo) : ActorScript(a), ammo_(ammo) {}

    void init() override {
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!actor) return;
            double bullets = tarvex::Engine::getGameAttribute(ammo_).asNumber();  // missing: 0
            actor->setCurrentFrame(tarvex::Std::Int(std::ceil(bullets * 0.5)));
        });
    }

private:
    const char* ammo_;
};

}  // namespace scripts
