// The monster controller, on both walking monster types. It takes the players'
// bullets (one hit point per 100 ms at most, a kill credited 100 ms after the
// killing hit and the body pasted on the HUD 400 ms later) and grenades (a kill at
// once, with an explosion), credits each kill to the killer's horde counter and
// asks the scene for a replacement, hurts the fighters it touches, and in the
// versus levels sends the monster to one of the level's four spawn points when it
// is told to move or walks into a warp marker.
//
// A monster counts a kill once: a grenade reaching a monster that is already
// dying still removes it, but credits nobody again and asks for no replacement.
// A projectile already used up in this step (by another monster) does nothing.
// A warp marker sends the monster once per visit: while a jump is on its way the
// marker is not looked at.

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "scripts/registry/ArenaPoints.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class Design_182_182_monsterhit : public ActorScript {
public:
    static constexpr double kHitLatchMs = 100;
    static constexpr double kRemainsMs = 400;
    // The message every death shouts, made once (it is too long to be kept inside a string).
    static inline const std::string kSpawnMobs = "_customEvent_spawnmobs";
    static constexpr double kContactLockMs = 250;
    static constexpr double kJumpMs = 500;
    static constexpr double kContactDamage = 2;
    static constexpr double kKnockUp = -30;

    bool _hit = false;
    double _hitpoints = 0;
    bool _dead = false;
    std::shared_ptr<BitmapData> _image;
    std::shared_ptr<BitmapData> _instance;
    double _random = 0;

    explicit Design_182_182_monsterhit(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("hit", "_hit", _hit);
        attribute("hitpoints", "_hitpoints", _hitpoints);
        attribute("dead", "_dead", _dead);
        attribute("image", "_image", _image);
        attribute("instance", "_instance", _instance);
        attribute("random", "_random", _random);
        customEvent("_customEvent_Move", &Design_182_182_monsterhit::_customEvent_Move);
        customEvent("_customEvent_level1", &Design_182_182_monsterhit::_customEvent_level1);
        customEvent("_customEvent_level2", &Design_182_182_monsterhit::_customEvent_level2);
        customEvent("_customEvent_level3", &Design_182_182_monsterhit::_customEvent_level3);
        customEvent("_customEvent_level4", &Design_182_182_monsterhit::_customEvent_level4);
        customEvent("_customEvent_level5", &Design_182_182_monsterhit::_customEvent_level5);
    }

    void init() override {
        if (!actor) return;
        addWhenUpdatedListener(nullptr, [this](double) { checkMarkers(); });
        addCollisionListener(actor, [this](const Collision& e) { projectileHit(e, kHitters[1]); });
        addCollisionListener(actor, [this](const Collision& e) { projectileHit(e, kHitters[0]); });
        addCollisionListener(actor, [this](const Collision& e) { contact(e, kTouched[0]); });
        addCollisionListener(actor, [this](const Collision& e) { contact(e, kTouched[1]); });
    }

    // Draws a spawn point and, in a versus level, sends the monster there.
    void _customEvent_Move() {
        _random = randomInt(1, 4);
        propertyChanged("_random", _random);
        const std::string scene = getCurrentSceneName();
        for (int level = 1; level <= 5; ++level) {
            if (scene == "Level" + std::to_string(level) + "multiplayer") return jumpOnLevel(level);
        }
        for (int level = 1; level <= 5; ++level) {
            if (scene == "Level" + std::to_string(level) + "single") return jumpOnLevel(level);
        }
    }
    void _customEvent_level1() { jumpTo(1); }
    void _customEvent_level2() { jumpTo(2); }
    void _customEvent_level3() { jumpTo(3); }
    void _customEvent_level4() { jumpTo(4); }
    void _customEvent_level5() { jumpTo(5); }

private:
    // Who hits: the player's projectile group, grenade type and horde counter.
    struct Hitter {
        int projectiles;
        int grenade;
        const char* hordeCount;
        const char* explosionAnimation;  // nothing: the explosion keeps its first animation
    };
    static constexpr std::array<Hitter, 2> kHitters{{
        {ids::group::kP1Projectiles, ids::type::kGrenadeP1, ids::attr::kHordecount1, nullptr},
        {ids::group::kP2Projectiles, ids::type::kGrenadeP2, ids::attr::kHordecount2, "2"},
    }};
    // Who is touched: the player's fighter group, contact lock and health.
    struct Touched {
        int fighters;
        const char* lock;
        const char* health;
    };
    static constexpr std::array<Touched, 2> kTouched{{
        {ids::group::kP1Fighters, ids::attr::kPlayer1Hit, ids::attr::kHealth},
        {ids::group::kP2Fighters, ids::attr::kPlayer2Hit, ids::attr::kHealth2},
    }};

    // How long a monster takes to grow back at a spawn point of level 1 to 5; the
    // points are the arena tables' (ArenaPoints.h).
    static constexpr std::array<double, 5> kGrowBackSeconds{0.5, 1, 1, 1, 1};

    static bool member(const Actor* other, int groupId) {
        return other && sameAsAny(getActorGroup(groupId), other->getType(), other->getGroup());
    }

    void set(bool& member, const char* name, bool value) {
        member = value;
        propertyChanged(name, member);
    }

    static void credit(const char* hordeCount) {
        Engine::setGameAttribute(hordeCount, Engine::getGameAttribute(hordeCount).asNumber() + 1);
    }

    void checkMarkers() {
        if (jumpsPending_ > 0) return;
        for (Actor* marker : getActorsOfType(getActorType(ids::type::kMonsterWarpMarker))) {
            if (!marker || marker->dead || marker->recycled) continue;
            if (std::fabs(actor->getXCenter() - marker->getXCenter()) < 5 &&
                std::fabs(actor->getYCenter() - marker->getYCenter()) < 34) {
                _customEvent_Move();
                if (jumpsPending_ > 0 || actor->recycled) return;
            }
        }
    }

    void projectileHit(const Collision& e, const Hitter& by) {
        Actor* other = e.otherActor;
        if (!member(other, by.projectiles) || other->recycled) return;
        if (other->getType() == getActorType(by.grenade)) {
            grenadeHit(other, by);
            return;
        }
        recycleActor(other);  // a bullet is spent on a latched or dying monster too
        if (_dead || _hit) return;
        set(_hit, "_hit", true);
        _hitpoints -= 1;
        propertyChanged("_hitpoints", _hitpoints);
        const Hitter* killer = &by;
        runLater(kHitLatchMs, [this, killer] { deathStep(*killer); }, actor);
    }

    void grenadeHit(Actor* grenade, const Hitter& by) {
        const bool counts = !_dead;
        if (counts) shoutToScene(kSpawnMobs);
        startShakingScreen(0.01, 0.1);
        createRecycledActor(getActorType(ids::type::kExplosion), grenade->getXCenter() - 32,
                            grenade->getYCenter() - 32, FRONT);
        if (by.explosionAnimation) {
            if (Actor* boom = getLastCreatedActor()) boom->setAnimation(by.explosionAnimation);
        }
        if (counts) credit(by.hordeCount);
        recycleActor(grenade);
        recycleActor(actor);
    }

    void deathStep(const Hitter& by) {
        set(_hit, "_hit", false);
        if (_hitpoints > 0) return;
        set(_dead, "_dead", true);
        actor->setIgnoreGravity(true);
        actor->setAnimation("3");
        credit(by.hordeCount);
        shoutToScene(kSpawnMobs);
        runLater(kRemainsMs, [this] { leaveRemains(); }, actor);
    }

    // The body's picture stays on the HUD where the monster was; the monster goes.
    void leaveRemains() {
        _image = getImageForActor(actor);
        propertyChanged("_image", Value(_image));
        _instance = copyImage(_image);
        propertyChanged("_instance", Value(_instance));
        attachImageToHUD(_instance, Std::Int(actor->getX()), Std::Int(actor->getY()));
        recycleActor(actor);
    }

    void contact(const Collision& e, const Touched& who) {
        Actor* fighter = e.otherActor;
        if (!member(fighter, who.fighters)) return;
        if (!Engine::getGameAttribute(who.lock).isFalse()) return;  // set, missing or not a boolean
        Engine::setGameAttribute(who.lock, true);
        Engine::setGameAttribute(who.health, Engine::getGameAttribute(who.health).asNumber() - kContactDamage);
        fighter->setYVelocity(kKnockUp);
        // Not bound to the monster: a monster removed within the lock's time must
        // not leave the player safe from monsters for good.
        const char* lock = who.lock;
        runLater(kContactLockMs, [lock] { Engine::setGameAttribute(lock, false); });
    }

    void jumpOnLevel(int level) {
        switch (level) {
        case 1: _customEvent_level1(); break;
        case 2: _customEvent_level2(); break;
        case 3: _customEvent_level3(); break;
        case 4: _customEvent_level4(); break;
        case 5: _customEvent_level5(); break;
        }
    }

    // Shrinks the monster where it is and shows it at spawn point `_random` of
    // the level 500 ms later, growing back.
    void jumpTo(int level) {
        const int k = Std::Int(_random);
        if (k != _random || k < 1 || k > 4 || !actor) return;
        const arena::LevelPoints& points = arena::kLevels[static_cast<size_t>(level - 1)];
        const arena::Point point = points.monsterSpawns[static_cast<size_t>(k - 1)];
        const double growBack = kGrowBackSeconds[static_cast<size_t>(level - 1)];
        actor->growTo(0.01, 0.01, 0.5, Expo::easeOut);
        ++jumpsPending_;
        runLater(
            kJumpMs,
            [this, point, growBack] {
                actor->setX(point.x);
                actor->setY(point.y);
                actor->growTo(1, 1, growBack, Expo::easeIn);
                --jumpsPending_;
            },
            actor);
    }

    int jumpsPending_ = 0;  // jumps scheduled and not yet made
};

TARVEX_REGISTER_SCRIPT(Design_182_182_monsterhit);

}  // namespace scripts
