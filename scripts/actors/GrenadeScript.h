#pragma once
// A grenade: 1500 ms after it is made it shakes the screen and bursts into an
// explosion centred where it lies, whatever became of its thrower. A player-2
// grenade's explosion shows (and is credited by) its own animation.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

class GrenadeScript : public tarvex::ActorScript {
public:
    static constexpr double kFuseMs = 1500;

    // `explosionAnimation` empty: the explosion keeps its type's default animation.
    GrenadeScript(tarvex::Actor* a, std::string explosionAnimation)
        : ActorScript(a), explosionAnimation_(std::move(explosionAnimation)) {}

    void init() override {
        if (!actor) return;
        runLater(
            kFuseMs,
            [this] {
                startShakingScreen(0.01, 0.1);
                tarvex::Actor* boom = createRecycledActor(getActorType(ids::type::kExplosion),
                                                          actor->getXCenter() - 32, actor->getYCenter() - 32, FRONT);
                if (boom && !explosionAnimation_.empty()) {
                    if (tarvex::Actor* last = getLastCreatedActor()) last->setAnimation(explosionAnimation_);
                }
                recycleActor(actor);
            },
            actor);
    }

private:
    std::string explosionAnimation_;
};

}  // namespace scripts
