#pragma once
// The short-lived effects (sparks, muzzle flashes, jump puffs, popups): each one is
// shown for a fixed time and then goes back to its pool, wherever its creator put
// it and whatever touches it.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"

namespace scripts {

class TimedEffectScript : public tarvex::ActorScript {
public:
    TimedEffectScript(tarvex::Actor* a, double lifetimeMs) : ActorScript(a), lifetimeMs_(lifetimeMs) {}

    void init() override {
        if (!actor) return;
        tarvex::Actor* self = actor;
        runLater(lifetimeMs_, [self] { recycleActor(self); }, self);
    }

private:
    double lifetimeMs_;
};

}  // namespace scripts
