// Player 2's gun holder, on the `Gun P2` actor. Every step it turns the gun with
// the "A" and "D" controls, shows the current weapon and facing in the gun's
// animation ("0"-"3" facing left, "4"-"7" facing right) and puts the gun beside
// the fighter at the position the fighter published. A crate touch by player 2's
// fighter draws a new weapon and shows its name, at most once a second.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_19_19 : public ActorScript {
public:
    bool _FacingRight = false;
    double _Weapon = 0;
    bool _localcounter = false;
    bool _Down = false;
    bool _Down2 = false;

    explicit Design_19_19(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("Facing Right?", "_FacingRight", _FacingRight);
        attribute("Weapon", "_Weapon", _Weapon);
        attribute("local counter", "_localcounter", _localcounter);
        attribute("Down", "_Down", _Down);
        attribute("Down2", "_Down2", _Down2);
    }

    void init() override {
        if (actor) actor->makeAlwaysSimulate();
        _FacingRight = false;
        propertyChanged("_FacingRight", _FacingRight);
        _Weapon = 0;
        propertyChanged("_Weapon", _Weapon);
        _localcounter = true;
        propertyChanged("_localcounter", _localcounter);
        _Down = true;
        propertyChanged("_Down", _Down);

        if (!actor) return;

        // Facing: with both controls held the gun faces left.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!enabled()) return;
            if (isKeyDown(Value("D"))) {
                _FacingRight = true;
                propertyChanged("_FacingRight", _FacingRight);
            }
            if (isKeyDown(Value("A"))) {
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
                actor->setX(Engine::getGameAttribute("Player 2 X").asNumber() + 22);
                actor->setY(Engine::getGameAttribute("Player 2 y").asNumber() + 17);
            } else {
                actor->setAnimation(numberToText(_Weapon));
                actor->setX(Engine::getGameAttribute("Gun 2x").asNumber() - 16);
                actor->setY(Engine::getGameAttribute("Player 2 y").asNumber() + 17);
            }
        });
        // A crate touch by player 2's fighter: a new weapon and its popup.
        addSceneCollisionListener(getActorGroup(5)->ID + GROUP_KEY_OFFSET, getActorGroup(10)->ID + GROUP_KEY_OFFSET,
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
        createRecycledActor(getActorType(kPopup[weapon]), Engine::getGameAttribute("Player 2 X").asNumber() + 7,
                            Engine::getGameAttribute("Player 2 y").asNumber() + 10, MIDDLE);
        runLater(
            1000,
            [this] {
                _localcounter = true;
                propertyChanged("_localcounter", _localcounter);
            },
            actor);
    }
};

TARVEX_REGISTER_SCRIPT(Design_19_19);

}  // namespace scripts
