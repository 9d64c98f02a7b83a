// The fighter controller ("Control"), on every fighter of both players. It walks,
// jumps, faces and animates the fighter, fires its gun and throws its grenades,
// takes damage from the other player's bullets, re-arms the out-of-ammunition
// popup on a crate, and handles the fighter's death. Player 1 or 2 is told by the
// group of the fighter (P1 or P2 Fighters), asked afresh in every listener that needs it.

#include <algorithm>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

// Drives one fighter through listeners that `init()` registers: update listeners read the keys,
// move, shoot, throw, animate and check for death, while collision listeners handle ground
// contact, bullets and crates. Health, ammunition, grenades and lives are kept in game attributes,
// so the HUD, the health boxes and the respawner work on the same numbers. The flags `_Shoot`,
// `_Throw`, `_Hit` and `_Localcounter` are gates: true means the action is allowed, the action
// closes its gate, and a `runLater` timer opens it again. A death ends in a shout that the
// respawner answers, so the attributes must be settled before it.
class Design_5_5_Control : public ActorScript {
public:
    bool _OnGround = false;
    bool _CanShoot = false;
    double _Speed = 0;
    double _JumpSpeed = 0;
    double _BulletSpeed = 0;
    double _Time = 0;
    double _Counter = 0;
    bool _FacingRight = false;
    Value _Up;
    Value _Down;
    Value _Left;
    Value _Right;
    Actor* _CurrentFlag = nullptr;
    double _FlagCounter = 0;
    bool _HitFlag = false;
    double _RandomCount = 0;
    double _BulletVelocity = 60;
    // True while the gun may fire; false during the cooldown after a shot.
    bool _Shoot = false;
    // Found once in `init()`. The gun's current animation, not a field here, decides which weapon
    // fires.
    Actor* _Gun = nullptr;
    ActorType* _Bullet = nullptr;
    ActorType* _EnemyBullet = nullptr;
    double _Health = 0;
    ActorType* _EnemyBullet2 = nullptr;
    ActorType* _Bullet2 = nullptr;
    // True means the fighter can be hurt, not that it has been hit; it is false for the second
    // after a hit.
    bool _Hit = false;
    ActorType* _EnemyBullet3 = nullptr;
    ActorType* _Bullet3 = nullptr;
    bool _Bull = false;
    ActorType* _bullet4 = nullptr;
    ActorType* _EnemyBullet4 = nullptr;
    double _Ammo = 0;
    double _a1 = 0;
    double _a2 = 0;
    // True while the out-of-ammunition popup may still appear. Showing it clears the flag, so an
    // empty gun makes one popup and not one at every update.
    bool _create = false;
    // A flag despite its name: true while a death may be handled.
    bool _Localcounter = false;
    double _JumpForce = 25;
    bool _Throw = false;
    Value _Grenade;
    ActorType* _Grenades = nullptr;
    // True for 400 ms after a jump starts, which blocks a second jump even if a contact sets
    // `_OnGround` again in that time.
    bool _jumping = false;
    Value _Sdown;
    bool _ready = false;

    explicit Design_5_5_Control(Actor* a) : ActorScript(a) {
        // The second string of each entry is the member's own name, the same one that is later
        // passed to `propertyChanged`; keep the two in step when renaming a member.
        attribute("Actor", "actor", actor);
        attribute("OnGround", "_OnGround", _OnGround);
        attribute("CanShoot", "_CanShoot", _CanShoot);
        attribute("Speed", "_Speed", _Speed);
        attribute("JumpSpeed", "_JumpSpeed", _JumpSpeed);
        attribute("BulletSpeed", "_BulletSpeed", _BulletSpeed);
        attribute("Time", "_Time", _Time);
        attribute("Counter", "_Counter", _Counter);
        attribute("FacingRight", "_FacingRight", _FacingRight);
        attribute("Up", "_Up", _Up);
        attribute("Down", "_Down", _Down);
        attribute("Left", "_Left", _Left);
        attribute("Right", "_Right", _Right);
        attribute("CurrentFlag", "_CurrentFlag", _CurrentFlag);
        attribute("FlagCounter", "_FlagCounter", _FlagCounter);
        attribute("HitFlag", "_HitFlag", _HitFlag);
        attribute("Random Count", "_RandomCount", _RandomCount);
        attribute("Bullet Velocity", "_BulletVelocity", _BulletVelocity);
        attribute("Shoot", "_Shoot", _Shoot);
        attribute("Gun", "_Gun", _Gun);
        attribute("Bullet", "_Bullet", _Bullet);
        attribute("EnemyBullet", "_EnemyBullet", _EnemyBullet);
        attribute("Health", "_Health", _Health);
        attribute("Enemy Bullet 2", "_EnemyBullet2", _EnemyBullet2);
        attribute("Bullet 2", "_Bullet2", _Bullet2);
        attribute("Hit", "_Hit", _Hit);
        attribute("Enemy Bullet 3", "_EnemyBullet3", _EnemyBullet3);
        attribute("Bullet 3", "_Bullet3", _Bullet3);
        attribute("Bull", "_Bull", _Bull);
        attribute("bullet 4", "_bullet4", _bullet4);
        attribute("Enemy Bullet 4", "_EnemyBullet4", _EnemyBullet4);
        attribute("Ammo", "_Ammo", _Ammo);
        attribute("a1", "_a1", _a1);
        attribute("a2", "_a2", _a2);
        attribute("create", "_create", _create);
        attribute("Local counter", "_Localcounter", _Localcounter);
        attribute("Jump Force", "_JumpForce", _JumpForce);
        attribute("Throw", "_Throw", _Throw);
        attribute("Grenade", "_Grenade", _Grenade);
        attribute("Grenades", "_Grenades", _Grenades);
        attribute("jumping", "_jumping", _jumping);
        attribute("Sdown", "_Sdown", _Sdown);
        attribute("ready", "_ready", _ready);
    }

    void init() override {
        // These three controls are read with `isKeyDown`, so a key still counted as held would
        // move the fighter or fire at once. Jump and grenade are read with `isKeyPressed` and are
        // not released here.
        simulateKeyRelease(_Left);
        simulateKeyRelease(_Right);
        simulateKeyRelease(_Down);

        set(_Localcounter, "_Localcounter", true);
        set(_OnGround, "_OnGround", true);
        // The two speeds are fixed here and replace whatever value the attributes held before;
        // `_JumpForce` is left as it was set.
        _Speed = 30;
        propertyChanged("_Speed", _Speed);
        _BulletSpeed = 40;
        propertyChanged("_BulletSpeed", _BulletSpeed);
        set(_Throw, "_Throw", true);
        set(_Shoot, "_Shoot", true);
        set(_Hit, "_Hit", true);
        set(_create, "_create", true);

        Engine::setGameAttribute(ids::attr::kPlayer1Hit, false);
        Engine::setGameAttribute(ids::attr::kPlayer2Hit, false);

        // Each fighter seeds only its own player's health and ammunition. Player 2 has no facing
        // set, so it keeps the default false and starts facing left.
        if (inGroup(ids::group::kP1Fighters)) {
            Engine::setGameAttribute(ids::attr::kHealth, 20);
            Engine::setGameAttribute(ids::attr::kAmmo, 30);
            set(_FacingRight, "_FacingRight", true);
            mapGamepad("0");
        } else if (inGroup(ids::group::kP2Fighters)) {
            Engine::setGameAttribute(ids::attr::kHealth2, 20);
            Engine::setGameAttribute(ids::attr::kAmmo2, 30);
            mapGamepad("1");
        }

        if (inGroup(ids::group::kP1Fighters)) findGun(ids::type::kGunP1);
        else if (inGroup(ids::group::kP2Fighters)) findGun(ids::type::kGunP2);

        // The listeners below use `actor` without testing it, and rely on this return.
        if (!actor) return;  // nothing to listen for without a fighter

        // 1: any contact puts the fighter on the ground.
        addCollisionListener(actor, [this](const Collision&) { set(_OnGround, "_OnGround", true); });
        // 2: walking and facing; left wins when both are held.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (isKeyDown(_Left)) {
                set(_FacingRight, "_FacingRight", false);
                actor->setXVelocity(-_Speed);
            } else if (isKeyDown(_Right)) {
                set(_FacingRight, "_FacingRight", true);
                actor->setXVelocity(_Speed);
            } else {
                // Horizontal velocity is written at every run, even with no key held, so a
                // sideways push from recoil or a hit lasts only until this listener runs again.
                actor->setXVelocity(0);
            }
        });
        // 3: jumping; moving down takes the fighter off the ground.
        addWhenUpdatedListener(nullptr, [this](double) {
            // `_OnGround` alone is not enough: it stays true for the first 75 ms of a jump, and
            // `_jumping` covers that gap.
            if (isKeyPressed(_Up) && _OnGround && !_jumping) jump();
            // Positive y velocity is downward. This also catches a fighter that walks off an edge
            // without jumping, so it can't jump in mid-air until something touches it.
            if (actor->getYVelocity() > 0) set(_OnGround, "_OnGround", false);
        });
        // 4 and 5: shooting as player 1, shooting as player 2.
        addWhenUpdatedListener(nullptr, [this](double) {
            shootAs(ids::group::kP1Fighters, ids::attr::kAmmo, ids::channel::kPlayer1Shots);
        });
        // Both shooting listeners are registered on every fighter; the group test at the top of
        // `shootAs` lets only the matching one act.
        addWhenUpdatedListener(nullptr, [this](double) {
            shootAs(ids::group::kP2Fighters, ids::attr::kAmmo2, ids::channel::kPlayer2Shots);
        });
        // 6: grenade throw.
        addWhenUpdatedListener(nullptr, [this](double) {
            if (inGroup(ids::group::kP1Fighters)) throwAs(ids::attr::kGAmmo);
            else if (inGroup(ids::group::kP2Fighters)) throwAs(ids::attr::kGAmmo2);
        });
        // 7: animation.
        addWhenUpdatedListener(nullptr, [this](double) { chooseAnimation(); });
        // 8: a contact on the fighter's bottom side.
        addCollisionListener(actor, [this](const Collision& e) {
            if (e.thisFromBottom) set(_OnGround, "_OnGround", true);
        });
        // 9 to 12: the other player's bullets.
        addCollisionListener(actor, [this](const Collision& e) { hurtBy(e, _EnemyBullet, 1.5); });
        // Each of the four listeners ignores contacts with other types. From a full 20 health,
        // this bullet needs 40 hits (20 / 0.5), while the 1.5 one needs 14, which leaves health at
        // -1.
        addCollisionListener(actor, [this](const Collision& e) { hurtBy(e, _EnemyBullet2, 0.5); });
        addCollisionListener(actor, [this](const Collision& e) { hurtBy(e, _EnemyBullet3, 1.25); });
        addCollisionListener(actor, [this](const Collision& e) { hurtBy(e, _EnemyBullet4, 1); });
        // 13: a crate re-arms the out-of-ammunition popup; one that the other
        // fighter took earlier in this step is gone and counts no more.
        addCollisionListener(actor, [this](const Collision& e) {
            // Only the popup is re-armed here; this listener doesn't change the ammunition.
            if (e.otherActor && e.otherActor->isAlive() && e.otherActor->getType() == getActorType(ids::type::kCrate))
                set(_create, "_create", true);
        });
        // 14: death.
        addWhenUpdatedListener(nullptr, [this](double) {
            // Health is checked at every update and not in `hurtBy`, so a loss of health from any
            // other source also leads to a death.
            if (inGroup(ids::group::kP1Fighters)) dieAs(ids::attr::kHealth, ids::attr::kLives, ids::attr::kGAmmo, ids::attr::kAmmo);
            else if (inGroup(ids::group::kP2Fighters)) dieAs(ids::attr::kHealth2, ids::attr::kLives2, ids::attr::kGAmmo2, ids::attr::kAmmo2);
        });
    }

private:
    static constexpr double kSpin = 0.17453292519942779;  // pi / 18 per second

    // Writes a flag and reports the change in one step. Members of other types make the
    // `propertyChanged` call by hand.
    void set(bool& member, const char* name, bool value) {
        member = value;
        propertyChanged(name, member);
    }

    bool inGroup(int groupId) const { return actor && actor->getGroup() == getActorGroup(groupId); }

    // A new actor of `type`, or nothing when there is no type to make.
    static Actor* make(ActorType* type, double x, double y, int layer) {
        if (!type) return nullptr;
        // The new actor is fetched as the last one created, so nothing may create another actor
        // between these two calls.
        createRecycledActor(type, x, y, layer);
        return getLastCreatedActor();
    }

    // Builds button names such as "0, 4" from the pad number and ties them to this fighter's own
    // controls. Button 3 of either pad acts as Escape, the key on which the HUD leaves the match.
    void mapGamepad(const std::string& pad) {
        Input::mapJoystickButton(pad + ", 4", _Up);
        Input::mapJoystickButton(pad + ", 5", _Right);
        Input::mapJoystickButton(pad + ", 6", _Sdown);
        Input::mapJoystickButton(pad + ", 7", _Left);
        Input::mapJoystickButton(pad + ", 14", _Down);
        Input::mapJoystickButton(pad + ", 13", _Grenade);
        Input::mapJoystickButton(pad + ", 3", Value("Escape"));
    }

    // The last live gun of that type in the list.
    void findGun(int gunType) {
        for (Actor* gun : getActorsOfType(getActorType(gunType))) {
            if (gun->dead || gun->recycled) continue;
            // With no live gun in the list, `_Gun` stays as it was, null by default, and
            // `weaponOfGun` then answers -1.
            _Gun = gun;
            propertyChanged("_Gun", _Gun);
        }
    }

    void jump() {
        set(_jumping, "_jumping", true);
        // The flag is cleared late so that floor contacts reported during lift-off, which set it
        // to true, are overruled once the fighter is clear.
        runLater(75, [this] { set(_OnGround, "_OnGround", false); }, actor);
        make(getActorType(ids::type::kJumpPuff), actor->getX(), actor->getY() + 26, MIDDLE);
        actor->applyImpulse(0, -1, _JumpForce);
        runLater(400, [this] { set(_jumping, "_jumping", false); }, actor);
    }

    void chooseAnimation() {
        static const std::string kWalkL = "WalkL", kWalkR = "WalkR", kIdleL = "IdleL", kIdleR = "IdleR",
                                 kJumpL = "JumpL", kJumpR = "JumpR";
        // On the ground the actual velocity picks the walk, so the picture follows the movement;
        // standing and airborne fighters go by `_FacingRight`, because zero velocity gives no
        // direction.
        double vx = actor->getXVelocity();
        if (_OnGround) {
            if (vx < 0) actor->setAnimation(kWalkL);
            else if (vx > 0) actor->setAnimation(kWalkR);
            else actor->setAnimation(_FacingRight ? kIdleR : kIdleL);
        } else {
            actor->setAnimation(_FacingRight ? kJumpR : kJumpL);
        }
    }

    // --- weapons -------------------------------------------------------------------

    void shootAs(int groupId, const char* ammoName, int channel) {
        if (!inGroup(groupId)) return;
        // Read afresh at each run, since crates, deaths and the HUD can change it elsewhere; a
        // value that is not a number counts as empty.
        Value ammo = Engine::getGameAttribute(ammoName);
        if (ammo.isNumber() && ammo.asNumber() > 0) {
            // Holding the key keeps firing, at the pace at which the cooldown reopens `_Shoot`.
            // Returning here also keeps the popup below for an empty gun only.
            if (!(isKeyDown(_Down) && _Shoot)) return;
            startShakingScreen(0.005, 0.05);
            // Recoil pushes against the facing: 180 degrees is left, 0 is right.
            actor->applyImpulseInDirection(_FacingRight ? 180 : 0, 50);
            int weapon = weaponOfGun();
            if (weapon < 0) return;  // a gun without a weapon animation fires nothing
            if (weapon == 1) fireSpread(ammoName, channel);
            else fireSingle(weapon, ammoName, channel);
        } else if (_create) {
            set(_create, "_create", false);
            make(getActorType(ids::type::kOutOfAmmoPopup), actor->getX() + 2, actor->getY() - 13, MIDDLE);
        }
    }

    // The weapon that the gun's animation shows, or -1 for none.
    int weaponOfGun() const {
        if (!_Gun) return -1;
        const std::string anim = _Gun->getAnimation();
        // Only a single digit from 0 to 7 names a weapon; this check also keeps the result within
        // the four-entry tables of `fireSingle`.
        if (anim.size() != 1 || anim[0] < '0' || anim[0] > '7') return -1;
        // Animations 4 to 7 stand for the same weapons as 0 to 3: "6" gives 2, and "5" gives 1,
        // the spread shot.
        return (anim[0] - '0') % 4;
    }

    // Ammunition never goes below empty, whatever a shot costs.
    static void spend(const char* ammoName, double cost) {
        // With 2 left, a spread shot costing 3 gives -1, which is stored as 0.
        double left = Engine::getGameAttribute(ammoName).asNumber() - cost;
        Engine::setGameAttribute(ammoName, std::max(0.0, left));
    }

    void fireSingle(int weapon, const char* ammoName, int channel) {
        static constexpr int kSound[4] = {ids::sound::kWeapon0, ids::sound::kWeapon1, ids::sound::kWeapon2,
                                          ids::sound::kWeapon3};
        // Indexed by weapon number. Entry 1 holds the place, as weapon 1 is fired by `fireSpread`;
        // weapon 0 at 150 ms manages just over six shots a second.
        static constexpr double kCooldownMs[4] = {150, 750, 350, 200};
        // Weapon 1 doesn't reach this method, so the last choice is weapon 3.
        ActorType* bulletType = weapon == 0 ? _Bullet : weapon == 2 ? _Bullet3 : _bullet4;

        playSoundOnChannel(getSound(kSound[weapon]), channel);
        set(_Shoot, "_Shoot", false);
        // The result is null when the bullet type is not set; the shot then still costs ammunition
        // and starts the cooldown.
        Actor* bullet = make(bulletType, actor->getXCenter(), actor->getY() + 12, MIDDLE);
        spend(ammoName, 1);
        if (_FacingRight) {
            if (bullet) bullet->setXVelocity(_BulletSpeed);
            if (weapon == 3) {
                // Weapon 3 scatters: each bullet gets a random vertical speed from -8 to 8.
                double vy = randomInt(-8, 8);
                if (bullet) bullet->setYVelocity(vy);
            }
        } else {
            if (bullet) bullet->setXVelocity(-_BulletSpeed);
            if (weapon == 3) {
                // The range is symmetric, so the minus sign doesn't change the spread.
                double vy = -randomInt(-8, 8);
                if (bullet) bullet->setYVelocity(vy);
            }
        }
        shotEffects();
        // Reopens the gate closed above. Without this the fighter could fire only once.
        runLater(kCooldownMs[weapon], [this] { set(_Shoot, "_Shoot", true); }, actor);
    }

    // Weapon 1: three pellets, fanned down, straight and up.
    void fireSpread(const char* ammoName, int channel) {
        playSoundOnChannel(getSound(ids::sound::kWeapon1), channel);
        set(_Shoot, "_Shoot", false);
        // One unit for each pellet. `shootAs` asks only for more than zero, so the last one or two
        // units still fire all three.
        spend(ammoName, 3);
        for (int i = 0; i < 3; ++i) {
            Actor* pellet = make(_Bullet2, actor->getXCenter(), actor->getY() + 12, MIDDLE);
            if (!pellet) continue;
            pellet->setXVelocity(_FacingRight ? _BulletSpeed : -(_BulletSpeed - 10));
            if (i == 0) pellet->setYVelocity(6);
            else if (i == 2) pellet->setYVelocity(-6);
        }
        shotEffects();
        runLater(750, [this] { set(_Shoot, "_Shoot", true); }, actor);
    }

    // The muzzle flash and the spinning shell casing of a shot.
    void shotEffects() {
        double x = actor->getX();
        double y = actor->getY();
        if (_FacingRight) {
            if (Actor* flash = make(getActorType(ids::type::kMuzzleFlash), x + 44, y + 12, MIDDLE))
                flash->setAnimation(std::string("right"));
            if (Actor* casing = make(getActorType(ids::type::kShellCasing), actor->getXCenter(), actor->getYCenter(),
                                     MIDDLE)) {
                // 240 degrees here and 300 in the other branch mirror each other, so the casing
                // flies backwards from the shot on either side, with its spin reversed to match.
                casing->applyImpulseInDirection(240, 3);
                casing->setAngularVelocity(-kSpin);
            }
        } else {
            if (Actor* flash = make(getActorType(ids::type::kMuzzleFlash), x - 10, y + 12, MIDDLE))
                flash->setAnimation(std::string("left"));
            if (Actor* casing = make(getActorType(ids::type::kShellCasing), actor->getXCenter(), actor->getYCenter(),
                                     MIDDLE)) {
                casing->applyImpulseInDirection(300, 3);
                casing->setAngularVelocity(kSpin);
            }
        }
    }

    void throwAs(const char* grenadeName) {
        Value grenades = Engine::getGameAttribute(grenadeName);
        if (!(grenades.isNumber() && grenades.asNumber() > 0)) return;
        // Needs a fresh press, so holding the key throws one grenade; `_Throw` also keeps throws
        // at least 500 ms apart.
        if (!isKeyPressed(_Grenade) || !_Throw) return;
        playSoundOnChannel(getSound(ids::sound::kWeapon0), ids::channel::kGrenades);
        set(_Throw, "_Throw", false);
        Actor* grenade = make(_Grenades, actor->getXCenter(), actor->getY() + 12, MIDDLE);
        // No clamp is needed as in `spend`: the count was above zero just before, so a whole
        // number can't drop below 0.
        Engine::setGameAttribute(grenadeName, Engine::getGameAttribute(grenadeName).asNumber() - 1);
        // 315 and 225 degrees mirror each other: the same throw, to the right or to the left.
        if (grenade) grenade->applyImpulseInDirection(_FacingRight ? 315 : 225, 4);
        runLater(500, [this] { set(_Throw, "_Throw", true); }, actor);
    }

    // --- damage and death ------------------------------------------------------------

    void hurtBy(const Collision& e, ActorType* bulletType, double damage) {
        Actor* other = e.otherActor;
        if (!bulletType || !other || other->getType() != bulletType) return;
        // The bullet is used up before the `_Hit` test, so one that strikes during the protected
        // second disappears without doing harm.
        recycleActor(other);
        const char* healthName = inGroup(ids::group::kP1Fighters) ? ids::attr::kHealth
                                 : inGroup(ids::group::kP2Fighters) ? ids::attr::kHealth2
                                                                    : nullptr;
        if (!healthName || !_Hit) return;
        // The push is away from the side that was struck: a hit on the left sends the fighter
        // right. The negative y velocity below lifts it.
        actor->setXVelocity(e.thisFromLeft ? 20 : -20);
        actor->setYVelocity(-20);
        set(_Hit, "_Hit", false);
        // Health may fall below zero here, which is why `dieAs` tests for zero or less.
        Engine::setGameAttribute(healthName, Engine::getGameAttribute(healthName).asNumber() - damage);
        // One second of protection: of several bullets landing together, only the first one hurts.
        runLater(1000, [this] { set(_Hit, "_Hit", true); }, actor);
    }

    void dieAs(const char* healthName, const char* livesName, const char* grenadeName, const char* ammoName) {
        Value health = Engine::getGameAttribute(healthName);
        // The refill below already ends the condition; the gate also holds off a second death for
        // one second.
        if (!(health.isNumber() && health.asNumber() <= 0 && _Localcounter)) return;
        set(_Localcounter, "_Localcounter", false);
        // Placed before the shout, while the fighter still stands where it died.
        make(getActorType(ids::type::kGrave), actor->getX() + 16, actor->getY() + 12, BACK);
        // Must come before the shout, because the respawner reads this count to choose: going from
        // 2 to 1 brings the fighter back, from 1 to 0 greys the displays and removes it.
        Engine::setGameAttribute(livesName, Engine::getGameAttribute(livesName).asNumber() - 1);
        // Grenades, ammunition and health return to the same 3, 30 and 20 that the HUD sets at the
        // start of a match.
        Engine::setGameAttribute(grenadeName, 3);
        Engine::setGameAttribute(ammoName, 30);
        Engine::setGameAttribute(healthName, 20);
        actor->shout("_customEvent_respawn");
        runLater(1000, [this] { set(_Localcounter, "_Localcounter", true); }, actor);
    }
};

TARVEX_REGISTER_SCRIPT(Design_5_5_Control);

}  // namespace scripts
