// The explosion of a grenade (or of a monster a grenade killed). It sounds, lasts
// 200 ms, and takes 10 health from each fighter it touches, once per fighter and
// explosion: the thrower's own fighter included, without knock-back and without
// any lower bound (the fighter's controller handles a death).

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Value.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

class ActorEvents_107 final : public tarvex::ActorScript {
public:
    static constexpr double kLifetimeMs = 200;
    static constexpr double kDamage = 10;

    bool _collide1 = false;
    bool _collide2 = false;

    explicit ActorEvents_107(tarvex::Actor* a) : ActorScript(a) {
        attribute("collide1", "_collide1", _collide1);
        attribute("collide2", "_collide2", _collide2);
    }

    void init() override {
        playSoundOnChannel(getSound(ids::sound::kWeapon0), ids::channel::kGrenades);
        if (!actor) return;
        tarvex::Actor* self = actor;
        runLater(kLifetimeMs, [self] { recycleActor(self); }, self);
        addCollisionListener(self, [this](const tarvex::Collision& event) {
            hurt(event, ids::group::kP1Fighters, ids::attr::kHealth, _collide1, "_collide1");
        });
        addCollisionListener(self, [this](const tarvex::Collision& event) {
            hurt(event, ids::group::kP2Fighters, ids::attr::kHealth2, _collide2, "_collide2");
        });
    }

private:
    void hurt(const tarvex::Collision& event, int fighters, const char* health, bool& hurtAlready,
              const char* hurtName) {
        tarvex::Actor* other = event.otherActor;
        if (!other || !sameAsAny(getActorGroup(fighters), other->getType(), other->getGroup())) return;
        if (hurtAlready) return;
        tarvex::Engine::setGameAttribute(health, tarvex::Engine::getGameAttribute(health).asNumber() - kDamage);
        hurtAlready = true;
        propertyChanged(hurtName, hurtAlready);
    }
};

TARVEX_REGISTER_SCRIPT(ActorEvents_107);

}  // namespace scripts
