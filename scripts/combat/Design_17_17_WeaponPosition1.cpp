// Player 1's gun holder, on the `Gun P1` actor. Every step it turns the gun with
// the "left" and "right" controls, shows the current weapon and facing in the
// gun's animation ("0"-"3" facing left, "4"-"7" facing right) and puts the gun
// beside the fighter at the position the fighter published. A crate touch by
// player 1's fighter draws a new weapon and shows its name, at most once a second.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_17_17_WeaponPosition1 : public ActorScript {
public:
    bool _FacingRight = false;
    double _Weapon = 0;
    double _numberofweapons = 0;
    bool _localcounter = false;
    bool _down = false;
    bool _down2 = false;

    explicit Design_17_17_WeaponPosition1(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("Facing Right?", "_FacingRight", _FacingRight);
        attribute("Weapon", "_Weapon", _Weapon);
        attribute("number of weapons", "_numberofweapons", _numberofweapons);
        attribute("local counter", "_localcounter", _localcounter);
        attribute("down", "_down", _down);
        attribute("down2", "_down2", _down2);
    }

    void init() override {
        if (actor) actor->makeAlwaysSimulate();
        _FacingRight = true;
        propertyChanged("_FacingRight", _FacingRight);
        _Weapon = 0;
        propertyChanged("_Weapon", _Weapon);
        _localcounter = true;
        propertyChanged("_localcounter", _localcounter);
        _down = true;
        propertyChanged("_down", _down);
        _down2 = true;
        propertyChanged("_down2", _down2);

        if (!actor) return;

        // Facing: with both controls held the gun faces left.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!enabled()) return;
            if (isKeyDown(Value("right"))) {
                _FacingRight = true;
                propertyChanged("_FacingRight", _FacingRight);
            }
            if (isKeyDown(Value("left"))) {
                _FacingRight = false;
                propertyChanged("_FacingRight", _FacingRight);
            }
        });
        // Placement beside the fighter.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!enabled()) return;
            if (_FacingRight) {
                static const std::string kRight[4] = {"4", "5", "6", "7"};
                if (_Weapon == 0) actor->setAnimation(kRight[0]);
                else if (_Weapon == 1) actor->setAnimation(kRight[1]);
                else if (_Weapon == 2) actor->setAnimation(kRight[2]);
                else if (_Weapon == 3) actor->setAnimation(kRight[3]);
                actor->setX(Engine::getGameAttribute("Player X").asNumber() + 20);
                actor->setY(Engine::getGameAttribute("Player Y").asNumber() + 16);
            } else {
                actor->setAnimation(numberToText(_Weapon));
                actor->setX(Engine::getGameAttribute("gun 1x").asNumber() - 16);
                actor->setY(Engine::getGameAttribute("Player Y").asNumber() + 16);
            }
        });
        // A crate touch by player 1's fighter: a new weapon and its popup.
        addSceneCollisionListener(getActorGroup(4)->ID + GROUP_KEY_OFFSET, getActorGroup(10)->ID + GROUP_KEY_OFFSET,
                                  [this](const Collision&) {
                                      if (!enabled()) return;
                                      if (_localcounter) pickUp();
                                  });
    }

private:
    void pickUp() {
        static constexpr int kPopup[4] = {119, 38, 36, 117};
        _Weapon = randomInt(0, 3);
        propertyChanged("_Weapon", _Weapon);
        _localcounter = false;
        propertyChanged("_localcounter", _localcounter);
        int weapon = static_cast<int>(_Weapon);
        createRecycledActor(getActorType(kPopup[weapon]), Engine::getGameAttribute("Player X").asNumber() + 7,
                            Engine::getGameAttribute("Player Y").asNumber() + 10, MIDDLE);
        runLater(
            1000,
            [this] {
                _localcounter = true;
                propertyChanged("_localcounter", _localcounter);
            },
            actor);
    }
};

TARVEX_REGISTER_SCRIPT(Design_17_17_WeaponPosition1);

}  // namespace scripts
