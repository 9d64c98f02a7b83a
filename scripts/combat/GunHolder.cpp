/*
 * Keeps a player's gun actor matched to its fighter through two update listeners and one collision
 * listener that share _FacingRight, _Weapon and _localcounter. startFacing sets that state and
 * startHolding then adds the listeners, the facing one ahead of the placement one that reads it. A
 * crate touch goes to pickUp, whose new weapon shows when the placement listener next runs.
 */
#include "scripts/combat/GunHolder.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

void GunHolder::startFacing() {
    if (actor) actor->makeAlwaysSimulate();
    _FacingRight = player_.startsFacingRight;
    propertyChanged("_FacingRight", _FacingRight);
    _Weapon = 0;
    propertyChanged("_Weapon", _Weapon);
    // True means a crate may be taken; while this is false, touches are ignored.
    _localcounter = true;
    propertyChanged("_localcounter", _localcounter);
}

void GunHolder::startHolding() {
    if (!actor) return;

    // Facing: with both controls held the gun faces left.
    addWhenUpdatedListener(nullptr, [this](double) {
        if (isKeyDown(Value(player_.right))) {
            _FacingRight = true;
            propertyChanged("_FacingRight", _FacingRight);
        }
        // This test must stay second for left to win; with neither control held, the last facing
        // stays.
        if (isKeyDown(Value(player_.left))) {
            _FacingRight = false;
            propertyChanged("_FacingRight", _FacingRight);
        }
    });
    // Placement beside the fighter.
    addWhenUpdatedListener(nullptr, [this](double) {
        if (_FacingRight) {
            // The right-facing name is the weapon number plus 4: weapon 2 shows "6" here and "2"
            // in the left branch.
            static const std::string kRight[4] = {"4", "5", "6", "7"};
            if (_Weapon == 0) actor->setAnimation(kRight[0]);
            else if (_Weapon == 1) actor->setAnimation(kRight[1]);
            else if (_Weapon == 2) actor->setAnimation(kRight[2]);
            else if (_Weapon == 3) actor->setAnimation(kRight[3]);
            actor->setX(Engine::getGameAttribute(player_.fighter.x).asNumber() + player_.rightDx);
            actor->setY(Engine::getGameAttribute(player_.fighter.y).asNumber() + player_.dy);
        } else {
            actor->setAnimation(numberToText(_Weapon));
            // gunX is already the fighter's x less 5, so facing left puts the gun at x - 21: a
            // fighter at 200 gives 179.
            actor->setX(Engine::getGameAttribute(player_.fighter.gunX).asNumber() - 16);
            actor->setY(Engine::getGameAttribute(player_.fighter.y).asNumber() + player_.dy);
        }
    });
    // A crate touch by the player's fighter: a new weapon and its popup. A crate
    // that the other fighter took earlier in this step is gone and gives nothing.
    addSceneCollisionListener(getActorGroup(player_.fighterGroup)->ID + GROUP_KEY_OFFSET,
                              getActorGroup(ids::group::kCrates)->ID + GROUP_KEY_OFFSET, [this](const Collision& event) {
                                  if (!event.otherActor || !event.otherActor->isAlive()) return;
                                  if (_localcounter) pickUp();
                              });
}

void GunHolder::pickUp() {
    static constexpr int kPopup[4] = {ids::type::kWeaponPopup0, ids::type::kWeaponPopup1, ids::type::kWeaponPopup2,
                                      ids::type::kWeaponPopup3};
    // Both ends count, so the draw matches the four entries of kPopup and may give the weapon
    // already held.
    _Weapon = randomInt(0, 3);
    propertyChanged("_Weapon", _Weapon);
    _localcounter = false;
    propertyChanged("_localcounter", _localcounter);
    int weapon = Std::Int(_Weapon);
    createRecycledActor(getActorType(kPopup[weapon]), Engine::getGameAttribute(player_.fighter.x).asNumber() + 7,
                        Engine::getGameAttribute(player_.fighter.y).asNumber() + 10, MIDDLE);
    runLater(
        1000,
        [this] {
            _localcounter = true;
            propertyChanged("_localcounter", _localcounter);
        },
        actor);
}

}  // namespace scripts
