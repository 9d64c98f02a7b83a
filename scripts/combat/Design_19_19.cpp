// Player 2's gun holder, on the `Gun P2` actor: turned with "A" and "D", placed
// by "Player 2 X", "Player 2 y" and "Gun 2x", picking up with player 2's fighters.

#include "scripts/combat/GunHolder.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

namespace {
const GunHolderPlayer kPlayer2{"A", "D", kPlayer2Position, 22, 17, ids::group::kP2Fighters, false};
}

class Design_19_19 : public GunHolder {
public:
    bool _Down = false;
    bool _Down2 = false;

    explicit Design_19_19(Actor* a) : GunHolder(a, kPlayer2) {
        attribute("Actor", "actor", actor);
        attribute("Facing Right?", "_FacingRight", _FacingRight);
        attribute("Weapon", "_Weapon", _Weapon);
        attribute("local counter", "_localcounter", _localcounter);
        attribute("Down", "_Down", _Down);
        attribute("Down2", "_Down2", _Down2);
    }

    void init() override {
        startFacing();
        _Down = true;
        propertyChanged("_Down", _Down);
        startHolding();
    }
};

TARVEX_REGISTER_SCRIPT(Design_19_19);

}  // namespace scripts
