#pragma once
// A bullet: when it hits a tile it leaves a spark where it was and is gone. Hits on
// fighters and monsters are theirs to handle. Shotgun pellets also have a short
// range: they vanish, without a spark, a fixed time after they were fired.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

class BulletScript : public tarvex::ActorScript {
public:
    // `lifetimeMs` 0: the bullet flies until something stops it.
    BulletScript(tarvex::Actor* a, double lifetimeMs) : ActorScript(a), lifetimeMs_(lifetimeMs) {}

    void init() override {
        if (!actor) return;
        tarvex::Actor* self = actor;
        if (lifetimeMs_ > 0) runLater(lifetimeMs_, [self] { recycleActor(self); }, self);
        addCollisionListener(self, [this, self](const tarvex::Collision& event) {
            if (!event.thisCollidedWithTile) return;
            createRecycledActor(getActorType(ids::type::kBulletSpark), self->getX() - 6, self->getY() - 6, FRONT);
            recycleActor(self);
        });
    }

private:
    double lifetimeMs_;
};

}  // namespace scripts
