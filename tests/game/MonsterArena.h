#pragma once
// Helpers for the monster tests: monsters placed by the test where it wants them,
// walking the way it wants, the values of their two scripts, and what the
// monsters made or left behind.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "GameIds.h"

namespace tarvex::test::monsters {

// A monster's y standing on the floor of the first level's scenes (the floor's top
// is at 448), and the two walking speeds.
constexpr double kFloorY = 416;
constexpr double kSlowSpeed = 5;
constexpr double kFastSpeed = 7;

inline double speedOf(int monsterType) { return monsterType == type::kFastMonster ? kFastSpeed : kSlowSpeed; }

inline Actor* makeMonster(int monsterType, double x, double y, int layer = Script::FRONT) {
    return Script::createRecycledActor(Script::getActorType(monsterType), x, y, layer);
}

// The walking script's own attributes.
inline Value walker(Actor* monster, const std::string& attribute) {
    Script* s = monster ? monster->getEventScript() : nullptr;
    return s ? s->getAttribute(attribute) : Value();
}

// Turns the monster to walk right or left at its speed, as its walking script does.
inline void walk(Actor* monster, bool right) {
    Script* s = monster->getEventScript();
    s->setAttribute("_right", right);
    const double speed = speedOf(monster->getType()->ID());
    monster->setXVelocity(right ? speed : -speed);
    monster->setAnimation(right ? "2" : "1");
}

// A monster that stands where it is put: no walking, no gravity.
inline void holdStill(Actor* monster) {
    monster->getEventScript()->setEnabled(false);
    monster->setIgnoreGravity(true);
    monster->setXVelocity(0);
    monster->setYVelocity(0);
}

// The monster controller's attributes.
inline Value controller(Actor* monster, const std::string& attribute) {
    return GameHarness::value(monster, "monsterhit", attribute);
}
inline void setController(Actor* monster, const std::string& attribute, const Value& v) {
    GameHarness::setValue(monster, "monsterhit", attribute, v);
}

inline bool gone(Actor* a, unsigned life) { return a->recycled || a->life() != life; }

// An actor of `typeId` put on the centre of `target`, standing still.
inline Actor* putOn(Actor* target, int typeId, double w, double h) {
    Actor* a = Script::createRecycledActor(Script::getActorType(typeId), target->getXCenter() - w / 2,
                                           target->getYCenter() - h / 2, Script::FRONT);
    if (a) {
        a->setXVelocity(0);
        a->setYVelocity(0);
    }
    return a;
}
inline Actor* bulletOn(Actor* monster, int bulletType) { return putOn(monster, bulletType, 4, 4); }
inline Actor* explosionOn(Actor* monster) { return putOn(monster, type::kExplosion, 64, 64); }

// Monsters made since step `since` at the match HUD's place for replacements, (0, 0).
inline int replacements(const GameHarness& game, std::uint64_t since) {
    int n = 0;
    for (int t : {type::kSlowMonster, type::kFastMonster})
        for (const Created& c : game.created(t, since))
            if (std::fabs(c.x) < 1 && std::fabs(c.y) < 1) ++n;
    return n;
}

inline double number(const std::string& attribute) { return GameHarness::attr(attribute).asNumber(); }

}  // namespace tarvex::test::monsters
