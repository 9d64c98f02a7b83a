#pragma once
// A walking monster: it starts walking left or right at random, keeps its speed,
// turns back in a step in which something has stopped it (its x velocity reads
// exactly 0), and takes a new random direction at the first touch after it has
// been falling for 100 ms. A dying monster (showing its body, animation "3") is
// left alone, so that it keeps showing its body until it goes.

#include <memory>

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"

namespace scripts {

class WalkingMonsterScript : public tarvex::ActorScript {
public:
    static constexpr double kAcceptLandingAfterMs = 100;

    bool _right = false;
    bool _falling = false;
    bool _accepting = false;
    double _hitpoints = 0;  // declared by the data; the monster controller keeps the real hit points

    WalkingMonsterScript(tarvex::Actor* a, double speed) : ActorScript(a), speed_(speed) {
        attribute("right", "_right", _right);
        attribute("falling", "_falling", _falling);
        attribute("accepting", "_accepting", _accepting);
        attribute("hitpoints", "_hitpoints", _hitpoints);
    }

    void init() override {
        if (!actor) return;
        actor->makeAlwaysSimulate(true);
        chooseDirection();
        // The fall watch.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (dying() || _falling || actor->getYVelocity() == 0) return;
            set(_falling, "_falling", true);
            runLater(kAcceptLandingAfterMs, [this] { set(_accepting, "_accepting", true); }, actor);
        });
        // The landing: any touch, once the fall has lasted long enough.
        addCollisionListener(actor, [this](const tarvex::Collision&) {
            if (dying() || !_accepting) return;
            set(_falling, "_falling", false);
            set(_accepting, "_accepting", false);
            chooseDirection();
        });
        // The walk.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (dying()) return;
            if (actor->getXVelocity() == 0) {
                walk(!_right);
            } else {
                actor->setXVelocity(_right ? speed_ : -speed_);
            }
        });
    }

protected:
    void set(bool& member, const char* name, bool value) {
        member = value;
        propertyChanged(name, member);
    }

private:
    bool dying() const { return actor->getAnimation() == "3"; }

    void chooseDirection() { walk(randomInt(1, 2) == 1); }

    void walk(bool right) {
        set(_right, "_right", right);
        actor->setXVelocity(right ? speed_ : -speed_);
        actor->setAnimation(right ? "2" : "1");
    }

    double speed_;
};

}  // namespace scripts
