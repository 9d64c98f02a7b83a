// Player 1's gun holder, on the `Gun P1` actor: turned with "left" and "right",
// placed by "Player X", "Player Y" and "gun 1x", picking up with player 1's fighters.

#include "scripts/combat/GunHolder.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

namespace {
const GunHolderPlayer kPlayer1{"left", "right", kPlayer1Position, 20, 16, ids::group::kP1Fighters, true};
}

class Design_17_17_WeaponPosition1 : public GunHolder {
public:
    double _numberofweapons = 0;
    bool _down = false;
    bool _down2 = false;

    explicit Design_17_17_WeaponPosition1(Actor* a) : GunHolder(a, kPlayer1) {
        attribute("Actor", "actor", actor);
        attribute("Facing Right?", "_FacingRight", _FacingRight);
        attribute("Weapon", "_Weapon", _Weapon);
        attribute("number of weapons", "_numberofweapons", _numberofweapons);
        attribute("local counter", "_localcounter", _localcounter);
        attribute("down", "_down", _down);
        attribute("down2", "_down2", _down2);
    }

    void init() override {
        startFacing();
        _down = true;
        propertyChanged("_down", _down);
        _down2 = true;
        propertyChanged("_down2", _down2);
        startHolding();
    }
};

TARVEX_REGISTER_SCRIPT(Design_17_17_WeaponPosition1);

}  // namespace scripts
