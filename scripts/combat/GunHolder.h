#pragma once
// A player's gun holder, on that player's gun actor. Every step it turns the gun
// with the player's left and right controls, shows the current weapon and facing
// in the gun's animation ("0"-"3" facing left, "4"-"7" facing right) and puts the
// gun beside the fighter at the position the fighter published. A crate touch by
// the player's fighter draws a new weapon and shows its name, at most once a
// second. The two players' classes differ only in the numbers below and in the
// attributes they declare.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/combat/PositionPublisher.h"

namespace scripts {

struct GunHolderPlayer {
    const char* left;           // control that turns the gun left
    const char* right;          // control that turns the gun right
    PublishedPosition fighter;  // where the player's fighter is published
    double rightDx, dy;         // offsets beside the fighter when facing right; dy both ways
    int fighterGroup;           // the player's fighters
    bool startsFacingRight;
};

class GunHolder : public tarvex::ActorScript {
public:
    bool _FacingRight = false;
    double _Weapon = 0;
    bool _localcounter = false;

protected:
    GunHolder(tarvex::Actor* a, const GunHolderPlayer& player) : ActorScript(a), player_(player) {}

    // The first steps of init: the facing, weapon 0 and the pick-up lock.
    void startFacing();
    // The last steps of init: the listeners.
    void startHolding();

private:
    void pickUp();
    const GunHolderPlayer& player_;
};

}  // namespace scripts
