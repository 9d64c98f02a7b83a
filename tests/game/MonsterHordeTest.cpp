// The monster controller and the explosion detector on a real versus level, with
// monsters placed by the test: hit points under bullets, the kill credit and the
// body's picture, grenade and explosion kills, contact damage and its lock, and
// the warps to the level's spawn points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MonsterArena.h"
#include "tests/TestNames.h"

namespace tarvex::test {
namespace {

using namespace monsters;

// The floor's top is at 448 and a fighter stands with its y 40 above its feet: 448 - 40 = 408. A
// monster needs only 32, hence kFloorY at 416.
constexpr double kFighterFloorY = 408;  // a fighter's y standing on the floor

// Two players on the first level, far apart at the two ends of the floor; no crates.
class Horde : public ::testing::Test {
protected:
    // The kill counters start from 0 because the tests compare them with absolute numbers. The
    // first fighter gets a single step of settling; the second call's default of 120 steps settles
    // both. The step count is therefore well past 0 when a test begins, so times are taken
    // relative to now().
    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", true);
        GameHarness::setAttr("Lives", 3);
        GameHarness::setAttr("Hordecount1", 0);
        GameHarness::setAttr("Hordecount2", 0);
        game.startMatch(scene::kLevel1Multiplayer);
        game.removeAll(type::kCrate);
        ASSERT_NE(game.fighter(1), nullptr);
        ASSERT_NE(game.fighter(2), nullptr);
        game.placeFighter(1, 40, kFighterFloorY, 1);
        game.placeFighter(2, 760, kFighterFloorY);
    }

    // A monster on the floor, walking right.
    Actor* monsterOnFloor(int monsterType = type::kSlowMonster, double x = 250) {
        Actor* m = makeMonster(monsterType, x, kFloorY);
        // walk() uses the monster at once, so a failed creation has to skip it.
        if (m) walk(m, true);
        return m;
    }
    size_t hudPictures() const { return game.engine().hudPictures().size(); }

    // gtest builds a new fixture object for each test, so each test gets a game of its own.
    GameHarness game;
};

// --- bullets -------------------------------------------------------------------------------

TEST_F(Horde, AShotgunBurstInOneStepTakesOneHitPointAndEveryPelletIsSpent) {
    // The first pellet counted sets _hit, and while that is set further pellets cost nothing: 3
    // hit points become 2, not 0. The pellets are removed all the same.
    Actor* m = monsterOnFloor();
    ASSERT_DOUBLE_EQ(controller(m, "_hitpoints").asNumber(), 3) << "the slow monster's hit points";
    std::vector<Actor*> pellets;
    for (int i = 0; i < 3; ++i) pellets.push_back(bulletOn(m, type::kShotgunPelletP1));
    game.step();
    EXPECT_DOUBLE_EQ(controller(m, "_hitpoints").asNumber(), 2);
    EXPECT_TRUE(controller(m, "_hit").isTrue());
    for (Actor* p : pellets) EXPECT_TRUE(p->recycled);
}

// The 100 ms run from the last hit that counted, not from the last bullet. With the first hit at
// s, the bullet at +9 costs nothing and must not delay the one at +10. That one counts and blocks
// +15 and +19, and +20 counts again. If a blocked bullet restarted the wait, +10 and +20 would
// cost nothing.
TEST_F(Horde, LosesAtMostOneHitPointPer100ms) {
    Actor* m = monsterOnFloor();
    bulletOn(m, type::kPistolBulletP1);
    game.step();
    const std::uint64_t s = game.now();
    ASSERT_DOUBLE_EQ(controller(m, "_hitpoints").asNumber(), 2);
    struct Shot {
        int atStep;  // steps after the first hit
        double hitpointsAfter;
    };
    for (const Shot& shot : {Shot{9, 2}, Shot{10, 1}, Shot{15, 1}, Shot{19, 1}, Shot{20, 0}}) {
        SCOPED_TRACE("hit at +" + std::to_string(shot.atStep));
        // Stops one step short, as the bullet lands in the step after it is made. For +9 this runs
        // 8 steps; for +10 the game is already at s + 9 and it runs none.
        game.step(static_cast<int>(s + shot.atStep - 1 - game.now()));
        Actor* bullet = bulletOn(m, type::kPistolBulletP1);
        game.step();
        ASSERT_EQ(game.now(), s + shot.atStep);
        EXPECT_TRUE(bullet->recycled) << "a bullet is spent, latched or not";
        EXPECT_DOUBLE_EQ(controller(m, "_hitpoints").asNumber(), shot.hitpointsAfter);
    }
}

// The bullet's type decides whose counter goes up. The other player's counter is named too, so
// that a credit to both would show.
struct KillCase {
    const char* name;
    int monster;
    int bullet;
    const char* credited;
    const char* notCredited;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class BulletKill : public Horde, public ::testing::WithParamInterface<KillCase> {};

// Credited 100 ms after the killing hit, the body pasted on the HUD 400 ms later.
TEST_P(BulletKill, IsCreditedAfter100msAndLeavesItsBodyOnTheHudAfter500ms) {
    const KillCase& c = GetParam();
    Actor* m = monsterOnFloor(c.monster);
    // Actor objects are reused after recycling, so a pointer alone does not identify a monster.
    // gone() compares this number to tell the monster from a later one in the same object.
    const unsigned life = m->life();
    // One hit point left makes the next bullet the killing one, whatever the kind of monster
    // started with.
    setController(m, "_hitpoints", 1);
    bulletOn(m, c.bullet);
    game.step();
    // The step of the killing hit. From here the steps add up as 9 + 1 to the credit at s + 10,
    // then 39 + 1 to the removal at s + 50.
    const std::uint64_t s = game.now();
    const size_t pictures = hudPictures();

    game.step(9);
    EXPECT_DOUBLE_EQ(number(c.credited), 0) << "not before 100 ms";
    EXPECT_NE(m->getAnimation(), "3");
    game.step();
    EXPECT_DOUBLE_EQ(number(c.credited), 1);
    EXPECT_DOUBLE_EQ(number(c.notCredited), 0);
    EXPECT_TRUE(controller(m, "_dead").isTrue());
    EXPECT_EQ(m->getAnimation(), "3");
    EXPECT_TRUE(m->ignoresGravity());

    game.step(39);
    ASSERT_FALSE(gone(m, life)) << "the body shows for 400 ms";
    EXPECT_EQ(hudPictures(), pictures);
    // Has to be read before the next step, which recycles the monster; the picture is expected at
    // this place, passed through Std::Int.
    const double x = m->getX(), y = m->getY();
    game.step();
    EXPECT_TRUE(gone(m, life));
    ASSERT_EQ(hudPictures(), pictures + 1);
    const Layer::Picture& picture = game.engine().hudPictures().back();
    EXPECT_DOUBLE_EQ(picture.x, Std::Int(x));
    EXPECT_DOUBLE_EQ(picture.y, Std::Int(y));
    ASSERT_NE(picture.image.image, nullptr);
    // The monster's animation is set by name, but its image is looked up by id, so the animation
    // called "3" is searched for in the monster's sprite first. The check then compares image
    // pointers: the HUD must show that very image and not merely one of equal size.
    const ActorTypeDef& def = Script::getActorType(c.monster)->def();
    const AnimationDef* body = nullptr;
    for (const auto& a : game.engine().data().game().sprites.at(def.spriteId).animations)
        if (a.name == "3") body = &a;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(picture.image.image, game.engine().animationImage(def.spriteId, body->id)) << "a picture of the body";
    EXPECT_EQ(picture.image.width, 32);
    EXPECT_EQ(game.now(), s + 50);

    // The scene is asked for a replacement at the credit: it comes 3 to 7 s later.
    game.step(700);
    // The credit came at s + 10, so the replacement is due between s + 310 and s + 710, and the
    // game now stands at s + 750. Only monsters first seen within a pixel of (0, 0) are counted,
    // which leaves out the victim.
    EXPECT_EQ(replacements(game, s), 1);
}

// Each kind of monster dies once by each player, and three kinds of bullet take part.
INSTANTIATE_TEST_SUITE_P(
    BothPlayers, BulletKill,
    ::testing::Values(KillCase{"slow_by_P1", type::kSlowMonster, type::kPistolBulletP1, "Hordecount1", "Hordecount2"},
                      KillCase{"slow_by_P2", type::kSlowMonster, type::kPistolBulletP2, "Hordecount2", "Hordecount1"},
                      KillCase{"fast_by_P1", type::kFastMonster, type::kRifleBulletP1, "Hordecount1", "Hordecount2"},
                      KillCase{"fast_by_P2", type::kFastMonster, type::kMachineGunBulletP2, "Hordecount2",
                               "Hordecount1"}),
    testnames::ByName());

TEST_F(Horde, ABulletOnADyingMonsterIsSpentAndChangesNothing) {
    Actor* m = monsterOnFloor();
    setController(m, "_hitpoints", 1);
    bulletOn(m, type::kPistolBulletP1);
    // One step for the hit and ten for the 100 ms until the monster is marked dead; its body would
    // stay 40 steps more.
    game.step(11);
    ASSERT_TRUE(controller(m, "_dead").isTrue());
    // Player 2's bullet on player 1's kill: a wrong second credit would show in Hordecount2, which
    // is still 0.
    Actor* late = bulletOn(m, type::kPistolBulletP2);
    game.step();
    EXPECT_TRUE(late->recycled);
    EXPECT_DOUBLE_EQ(number("Hordecount2"), 0);
    // The hit points stay at 0 and do not go on to -1.
    EXPECT_DOUBLE_EQ(controller(m, "_hitpoints").asNumber(), 0);
}

TEST_F(Horde, OneBulletTouchingTwoMonstersHitsOnlyOne) {
    Actor* a = monsterOnFloor(type::kSlowMonster, 250);
    Actor* b = monsterOnFloor(type::kSlowMonster, 250);
    bulletOn(a, type::kPistolBulletP1);
    game.step();
    // Two slow monsters have 3 + 3 = 6 hit points, and one bullet must leave 5. The sum is checked
    // because the test does not fix which of the two is hit.
    EXPECT_DOUBLE_EQ(controller(a, "_hitpoints").asNumber() + controller(b, "_hitpoints").asNumber(), 5);
}

// --- grenades and explosions ------------------------------------------------------------------

struct GrenadeCase {
    const char* name;
    int grenade;
    const char* credited;
    const char* notCredited;
    // The animation carries the player: "1" for player 1's grenade and "2" for player 2's. Kills
    // by the explosion are credited by it.
    const char* explosionAnimation;
};
void PrintTo(const GrenadeCase& c, std::ostream* os) { *os << c.name; }

class GrenadeKill : public Horde, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(GrenadeKill, KillsAtOnceWithAnExplosionAndAShake) {
    const GrenadeCase& c = GetParam();
    Actor* m = monsterOnFloor();
    const unsigned life = m->life();
    const size_t pictures = hudPictures();
    // Unlike a bullet, a grenade kills whatever hit points are left, so they are not lowered here.
    Actor* grenade = putOn(m, c.grenade, 10, 10);
    const std::uint64_t since = game.now();
    game.step();
    // Read after the step, when the grenade is already recycled, because the object still holds
    // the place where it burst. The explosion is 64 pixels wide and high, so its corner belongs 32
    // left of and above this centre.
    const double gx = grenade->getXCenter(), gy = grenade->getYCenter();
    EXPECT_TRUE(gone(m, life));
    EXPECT_TRUE(grenade->recycled);
    EXPECT_DOUBLE_EQ(number(c.credited), 1);
    EXPECT_DOUBLE_EQ(number(c.notCredited), 0);
    auto booms = game.created(type::kExplosion, since);
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0].step, since + 1);
    EXPECT_EQ(booms[0].animation, c.explosionAnimation);
    EXPECT_NEAR(booms[0].x, gx - 32, 1);
    EXPECT_NEAR(booms[0].y, gy - 32, 1);
    EXPECT_EQ(booms[0].layer, game.engine().sceneDef()->frontLayer);
    EXPECT_DOUBLE_EQ(game.engine().shake().intensity, 0.01);
    EXPECT_GT(game.engine().shake().stepsLeft, 0);
    game.step(700);
    // A body's picture would have come within the first 50 steps, and 700 steps also cover the
    // longest wait for a replacement.
    EXPECT_EQ(hudPictures(), pictures) << "a grenade leaves no body";
    EXPECT_EQ(replacements(game, since), 1);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, GrenadeKill,
                         ::testing::Values(GrenadeCase{"P1", type::kGrenadeP1, "Hordecount1", "Hordecount2", "1"},
                                           GrenadeCase{"P2", type::kGrenadeP2, "Hordecount2", "Hordecount1", "2"}),
                         testnames::ByName());

// An explosion made by the test has no grenade behind it, so its animation alone says whose kill
// it is.
struct BlastCase {
    const char* name;
    const char* animation;
    const char* credited;
    const char* notCredited;
};
void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }

class ExplosionKill : public Horde, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionKill, RemovesTheMonsterAndCreditsTheExplosionsPlayerWithoutAReplacement) {
    const BlastCase& c = GetParam();
    Actor* m = monsterOnFloor();
    const unsigned life = m->life();
    Actor* boom = explosionOn(m);
    // Set before the first step, as the monster is killed and the credit given in that step.
    boom->setAnimation(c.animation);
    const std::uint64_t since = game.now();
    game.step();
    EXPECT_TRUE(gone(m, life));
    EXPECT_DOUBLE_EQ(number(c.credited), 1);
    EXPECT_DOUBLE_EQ(number(c.notCredited), 0);
    // It is not spent like a bullet or a grenade, so one explosion can take several monsters.
    EXPECT_FALSE(boom->recycled) << "the explosion goes on";
    game.step(700);
    // Unlike a death by bullet or grenade, this one asks the HUD for no new monster. The seven
    // seconds have to pass in full before a count of 0 means anything.
    EXPECT_EQ(replacements(game, since), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, ExplosionKill,
                         ::testing::Values(BlastCase{"animation_1", "1", "Hordecount1", "Hordecount2"},
                                           BlastCase{"animation_2", "2", "Hordecount2", "Hordecount1"}),
                         testnames::ByName());

// A monster is credited once: what reaches it while it dies removes it and
// credits nobody again.
struct LateBlowCase {
    const char* name;
    // 0 stands for the explosion, and the test branches on it, since only a grenade is spent,
    // bursts and shakes the screen.
    int grenade;  // 0: an explosion
};
void PrintTo(const LateBlowCase& c, std::ostream* os) { *os << c.name; }

class LateBlow : public Horde, public ::testing::WithParamInterface<LateBlowCase> {};

TEST_P(LateBlow, OnADyingMonsterRemovesItWithoutASecondCredit) {
    const LateBlowCase& c = GetParam();
    Actor* m = monsterOnFloor();
    const unsigned life = m->life();
    setController(m, "_hitpoints", 1);
    bulletOn(m, type::kPistolBulletP1);
    game.step();
    const std::uint64_t hit = game.now();
    // Places the blow inside the dying time: the credit falls 10 steps after the hit, the body
    // would go after 50, and the blow lands at step 21.
    game.step(20);
    ASSERT_TRUE(controller(m, "_dead").isTrue());
    ASSERT_DOUBLE_EQ(number("Hordecount1"), 1);
    const size_t pictures = hudPictures();

    Actor* blow = c.grenade ? putOn(m, c.grenade, 10, 10) : explosionOn(m);
    const std::uint64_t since = game.now();
    game.step();
    EXPECT_TRUE(gone(m, life));
    EXPECT_DOUBLE_EQ(number("Hordecount1"), 1) << "no second credit";
    if (c.grenade) {
        EXPECT_TRUE(blow->recycled);
        EXPECT_EQ(game.created(type::kExplosion, since).size(), 1u) << "the grenade still bursts";
        EXPECT_GT(game.engine().shake().stepsLeft, 0);
    }
    game.step(700);
    // The picture was due 50 steps after the hit. With the monster already removed, nothing may be
    // pasted when that time comes.
    EXPECT_EQ(hudPictures(), pictures) << "the body went before its picture";
    // Counted from the bullet's hit, because the replacement was asked for at the credit, before
    // the blow. A grenade's kill normally asks for one as well; here it must not add a second. The
    // game stands at hit + 721, past the latest arrival at hit + 710.
    EXPECT_EQ(replacements(game, hit), 1) << "one replacement, for the death";
}

INSTANTIATE_TEST_SUITE_P(GrenadeOrExplosion, LateBlow,
                         ::testing::Values(LateBlowCase{"grenade_P1", type::kGrenadeP1},
                                           LateBlowCase{"explosion", 0}),
                         testnames::ByName());

TEST_F(Horde, TwoExplosionsOverOneMonsterInOneStepCreditItOnce) {
    Actor* m = monsterOnFloor();
    // Neither explosion is given an animation, and one in its starting animation credits player 1.
    explosionOn(m);
    explosionOn(m);
    game.step();
    EXPECT_TRUE(m->recycled);
    EXPECT_DOUBLE_EQ(number("Hordecount1"), 1);
}

TEST_F(Horde, OneGrenadeOverTwoMonstersBurstsOnce) {
    Actor* a = monsterOnFloor(type::kSlowMonster, 250);
    Actor* b = monsterOnFloor(type::kFastMonster, 250);
    const unsigned lifeA = a->life(), lifeB = b->life();
    putOn(a, type::kGrenadeP2, 10, 10);
    const std::uint64_t since = game.now();
    // Two steps, since the explosion made in the first may need the second to reach the other
    // monster. Which of the two the grenade itself kills is left open.
    game.step(2);
    EXPECT_EQ(game.created(type::kExplosion, since).size(), 1u);
    EXPECT_TRUE(gone(a, lifeA));
    EXPECT_TRUE(gone(b, lifeB)) << "the other monster goes in the grenade's explosion";
    // One credit from the grenade and one from its explosion, which carries player 2's animation.
    EXPECT_DOUBLE_EQ(number("Hordecount2"), 2);
    game.step(700);
    EXPECT_EQ(replacements(game, since), 1) << "one replacement, for the grenade's kill";
}

// --- contact ---------------------------------------------------------------------------------

struct ContactCase {
    const char* name;
    int player;  // whose fighter the monster walks into
    // A Value, so that a lock that is missing or of another type can be tried as well.
    Value lock;  // that player's lock before the touch
    bool hurts;
};
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

// Shared by the tests of the damage and of the lock's release, which both need a monster walking
// into a fighter and the exact step of the touch.
class ContactArena : public Horde {
protected:
    // Puts the player's fighter in the middle of the floor and a monster just right
    // of it walking left into it (a monster shoves a fighter it walks into). The
    // step of the first touch: the fighter hurt or shoved; 0 when there was none.
    std::uint64_t touch(int player, Actor*& monster) {
        game.placeFighter(player, 300, kFighterFloorY);
        Actor* f = game.fighter(player);
        const char* health = player == 1 ? "Health" : "Health2";
        const double x = f->getXExact();
        // The gap is 2 pixels and a slow monster covers half a pixel a step, so the touch comes
        // after a few steps; the limit of 60 leaves plenty of room.
        monster = makeMonster(type::kSlowMonster, f->getX() + f->getWidth() + 2, kFloorY);
        walk(monster, false);
        for (int i = 0; i < 60; ++i) {
            game.step();
            // With the lock set no health is lost, so the shove is then the only sign of the
            // touch. The health is compared with 20, which means that the fighter must come in at
            // full health.
            if (number(health) != 20 || std::fabs(f->getXExact() - x) > 0.1) return game.now();
        }
        return 0;
    }
};

class Contact : public ContactArena, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contact, CostsTwoHealthAndAKnockUpUnlessTheLockIsSet) {
    const ContactCase& c = GetParam();
    const char* lock = c.player == 1 ? "player1hit" : "player2hit";
    const char* otherLock = c.player == 1 ? "player2hit" : "player1hit";
    const char* health = c.player == 1 ? "Health" : "Health2";
    // The match start leaves the locks false; this is checked here so that the later check of the
    // other lock means something.
    ASSERT_TRUE(GameHarness::attr(otherLock).isFalse());
    GameHarness::setAttr(lock, c.lock);
    Actor* monster = nullptr;
    const std::uint64_t touched = touch(c.player, monster);
    ASSERT_GT(touched, 0u) << "the monster walked into the fighter";
    EXPECT_TRUE(GameHarness::attr(otherLock).isFalse()) << "the other player's lock stays";
    if (!c.hurts) {
        EXPECT_DOUBLE_EQ(number(health), 20);
        // The value must be the very one put in: a missing lock stays missing and a number is not
        // turned into a boolean.
        EXPECT_EQ(GameHarness::attr(lock), c.lock);
        return;
    }
    EXPECT_DOUBLE_EQ(number(health), 18);
    EXPECT_TRUE(GameHarness::attr(lock).isTrue());
    // y grows downwards, so a negative speed is upwards. It is read at the end of the touch's own
    // step.
    EXPECT_DOUBLE_EQ(game.fighter(c.player)->getYVelocity(), -30) << "knocked up";
}

// Only a lock that is exactly false lets the monster hurt. A missing lock and the number 0 both
// act like a set one.
INSTANTIATE_TEST_SUITE_P(
    Locks, Contact,
    ::testing::Values(ContactCase{"P1_lock_false", 1, false, true}, ContactCase{"P2_lock_false", 2, false, true},
                      ContactCase{"P1_lock_true", 1, true, false}, ContactCase{"P2_lock_true", 2, true, false},
                      ContactCase{"P1_lock_missing", 1, Value(), false},
                      ContactCase{"P1_lock_a_number", 1, 0, false}),
    testnames::ByName());

// The lock lets go 250 ms after the touch, also when the monster is gone by then.
struct ReleaseCase {
    const char* name;
    int removeAfterSteps;  // -1: the monster stays
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class LockRelease : public ContactArena, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(LockRelease, AfterAQuarterSecond) {
    const ReleaseCase& c = GetParam();
    Actor* monster = nullptr;
    const std::uint64_t touched = touch(1, monster);
    ASSERT_GT(touched, 0u);
    ASSERT_TRUE(GameHarness::attr("player1hit").isTrue());
    if (c.removeAfterSteps >= 0) {
        // With 0 this runs no step, and the monster is removed right after the touch.
        game.step(c.removeAfterSteps);
        Script::recycleActor(monster);
    } else {
        monster->setX(600);  // away from the fighter, so that it touches it no more
    }
    // Counts from the touch whatever steps were used above: after a removal at 10 steps it runs
    // 14. The lock must hold at touched + 24 and be open one step later, at 250 ms.
    game.step(static_cast<int>(touched + 24 - game.now()));
    EXPECT_TRUE(GameHarness::attr("player1hit").isTrue());
    game.step();
    EXPECT_TRUE(GameHarness::attr("player1hit").isFalse());
    // Still one touch's worth of damage, so no second touch has disturbed the timing.
    EXPECT_DOUBLE_EQ(number("Health"), 18);
}

INSTANTIATE_TEST_SUITE_P(MonsterStaysOrGoes, LockRelease,
                         ::testing::Values(ReleaseCase{"monster_stays", -1}, ReleaseCase{"monster_removed_at_once", 0},
                                           ReleaseCase{"monster_removed_after_100ms", 10}),
                         testnames::ByName());

// --- warps --------------------------------------------------------------------------------

struct Point {
    double x, y;
};

// The levels' spawn points.
const std::vector<Point> kLevel1{{0, 200}, {800, 200}, {0, 390}, {800, 390}};
// The order in these lists matters: the monster's _random, from 1 to 4, picks entry _random - 1. A
// draw of 3 on this level means (680, 166).
const std::vector<Point> kLevel2{{800, 360}, {0, 360}, {680, 166}, {110, 166}};
const std::vector<Point> kLevel3{{0, 166}, {800, 166}, {0, 360}, {800, 360}};
const std::vector<Point> kLevel4{{276, 265}, {524, 265}, {0, 460}, {800, 460}};
const std::vector<Point> kLevel5{{0, 168}, {800, 168}, {0, 330}, {800, 330}};

// The first level's warp marker: 16 x 32 at (408, 416), its centre at (416, 432).
constexpr double kMarkerCentreX = 416, kMarkerCentreY = 432;
constexpr double kOpenAirCentreY = 166;  // nothing within 50 pixels above or below

// The window reaches less than 5 pixels to each side and less than 34 up and down, and its edges
// lie outside: 4 and 33 send the monster, 5 and 34 do not.
struct WindowCase {
    const char* name;
    double dx, dy;  // the monster's centre less the marker's
    bool warps;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class MarkerWindow : public Horde, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MarkerWindow, ACentreStrictlyInsideItSendsTheMonster) {
    const WindowCase& c = GetParam();
    // The marker stands under a platform; lifted into open air, its whole window
    // can be reached.
    const auto& markers = Script::getActorsOfType(Script::getActorType(type::kMonsterWarpMarker));
    ASSERT_EQ(markers.size(), 1u);
    markers[0]->setXY(kMarkerCentreX - 8, kOpenAirCentreY - 16);
    // The marker is 16 x 32 and the monster 32 x 32, so half of each size is taken off to get from
    // centre to corner. For dx 4 the monster's x is 416 + 4 - 16 = 404.
    Actor* m = makeMonster(type::kSlowMonster, kMarkerCentreX + c.dx - 16, kOpenAirCentreY + c.dy - 16);
    // A walk of half a pixel in the step could carry a centre from -5 to -4.5, into the window.
    holdStill(m);
    game.step();
    // Makes sure that nothing pushed the monster off its offset, as the result would then belong
    // to another case.
    ASSERT_DOUBLE_EQ(m->getXCenter(), kMarkerCentreX + c.dx);
    ASSERT_DOUBLE_EQ(m->getYCenter(), kOpenAirCentreY + c.dy);
    // 0 as long as no spawn point has been drawn, 1 to 4 once the monster is sent.
    const double random = controller(m, "_random").asNumber();
    if (c.warps) {
        EXPECT_GE(random, 1);
        EXPECT_LT(m->getScaleX(), 1) << "it shrinks";
    } else {
        EXPECT_DOUBLE_EQ(random, 0);
        EXPECT_DOUBLE_EQ(m->getScaleX(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MarkerWindow,
    ::testing::Values(WindowCase{"dx_4", 4, 0, true}, WindowCase{"dx_minus_4", -4, 0, true},
                      WindowCase{"dx_5", 5, 0, false}, WindowCase{"dx_minus_5", -5, 0, false},
                      WindowCase{"dy_minus_33", 0, -33, true}, WindowCase{"dy_minus_34", 0, -34, false},
                      WindowCase{"dy_33", 0, 33, true}, WindowCase{"dy_34", 0, 34, false},
                      WindowCase{"corner_inside", 4, -33, true}, WindowCase{"corner_outside", 5, -33, false}),
    testnames::ByName());

// A monster walking through the marker's window is sent once, not once per step.
TEST_F(Horde, WalkingThroughTheMarkerSendsTheMonsterOnce) {
    // The centre starts 40 pixels left of the marker's. A slow monster reaches the window after
    // some 70 steps and needs about 20 to cross it, so without a guard it would be sent again in
    // each of them. The jump follows 50 steps after the sending, and 250 steps leave time for a
    // repeated one to show.
    for (int monsterType : {type::kSlowMonster, type::kFastMonster}) {
        SCOPED_TRACE(monsterType);
        Actor* m = makeMonster(monsterType, kMarkerCentreX - 16 - 40, kFloorY);
        walk(m, true);
        game.step();
        ASSERT_DOUBLE_EQ(m->getYCenter(), kMarkerCentreY) << "on the floor, at the marker's height";
        // Jumps to a spawn point (and not across the screen by its wrap).
        int jumps = 0;
        double last = m->getXExact();
        for (int i = 0; i < 250; ++i) {
            game.step();
            const double x = m->getXExact(), y = m->getYExact();
            // Walking moves a monster less than one pixel a step, so a change above 10 is a jump
            // or the wrap.
            if (std::fabs(x - last) > 10) {
                // A wrap along the floor also ends near x 0 or 800, but at y 416, which is 26
                // below the nearest spawn point and outside the limit of 10.
                for (const Point& p : kLevel1)
                    if (std::fabs(x - p.x) < 1.5 && std::fabs(y - p.y) < 10) ++jumps;
            }
            last = x;
        }
        EXPECT_EQ(jumps, 1);
        Script::recycleActor(m);
    }
}

struct LevelCase {
    const char* name;
    int scene;
    std::vector<Point> points;
    // Steps until full size, with the step of the jump counted as the first: 500 ms on the first
    // level and 1 s on the others.
    int growBackSteps;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }


class MoveOnLevel : public ::testing::TestWithParam<LevelCase> {};

// Told to move, a monster shrinks where it is and 500 ms later shows at the drawn
// spawn point of its level, keeping its speed, and grows back.
TEST_P(MoveOnLevel, SendsTheMonsterToTheDrawnSpawnPoint) {
    const LevelCase& c = GetParam();
    GameHarness game;
    GameHarness::setAttr("1player", false);
    GameHarness::setAttr("Versusmode", true);
    // No fighters are queued, so none can get in a monster's way.
    game.startMatch(c.scene, 0, 0);
    std::set<int> seen;
    // Rounds go on until all four points have been drawn, 12 at most. The harness's fixed seed
    // makes the draws the same on every run.
    for (int round = 0; round < 12 && seen.size() < 4; ++round) {
        Actor* m = makeMonster(type::kFastMonster, 0, 0, Script::MIDDLE);
        holdStill(m);
        m->shout("_customEvent_Move");
        // The shout is answered at once, so the drawn point can be read before any step.
        const int k = static_cast<int>(controller(m, "_random").asNumber());
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 4);
        seen.insert(k);
        // Set after holdStill(), which zeroes the speed. A speed of 3 moves the monster 0.3 a
        // step, so 49 steps make 14.7 pixels.
        m->setXVelocity(3);  // its speed goes with it
        game.step(49);
        EXPECT_NEAR(m->getXExact(), 49 * 0.3, 1e-3) << "not yet";
        EXPECT_LT(m->getScaleX(), 0.05) << "shrunk";
        game.step();
        const Point p = c.points[static_cast<size_t>(k - 1)];
        // The jump's own step still moves the monster by its speed, which gives the extra 0.3.
        EXPECT_NEAR(m->getXExact(), p.x + 0.3, 1e-3) << "point " << k;
        EXPECT_NEAR(m->getYExact(), p.y, 1e-3) << "point " << k;
        EXPECT_NEAR(m->getXVelocity(), 3, 1e-6);
        // Growing back from the step of the jump on.
        game.step(c.growBackSteps - 2);
        EXPECT_LT(m->getScaleX(), 1);
        game.step();
        EXPECT_DOUBLE_EQ(m->getScaleX(), 1);
        Script::recycleActor(m);
    }
    EXPECT_EQ(seen.size(), 4u) << "every spawn point comes up";
}

INSTANTIATE_TEST_SUITE_P(
    VersusLevels, MoveOnLevel,
    ::testing::Values(LevelCase{"Level1multiplayer", scene::kLevel1Multiplayer, kLevel1, 50},
                      LevelCase{"Level1single", scene::kLevel1Single, kLevel1, 50},
                      LevelCase{"Level2multiplayer", scene::kLevel2Multiplayer, kLevel2, 100},
                      LevelCase{"Level2single", scene::kLevel2Single, kLevel2, 100},
                      LevelCase{"Level3multiplayer", scene::kLevel3Multiplayer, kLevel3, 100},
                      LevelCase{"Level3single", scene::kLevel3Single, kLevel3, 100},
                      LevelCase{"Level4multiplayer", scene::kLevel4Multiplayer, kLevel4, 100},
                      LevelCase{"Level4single", scene::kLevel4Single, kLevel4, 100},
                      LevelCase{"Level5multiplayer", scene::kLevel5Multiplayer, kLevel5, 100},
                      LevelCase{"Level5single", scene::kLevel5Single, kLevel5, 100}),
    testnames::ByName());

// A spawn point that is not a whole number from 1 to 4, however far out of range
// (beyond an int too), sends the monster nowhere.
TEST(MoveOnLevel1, APointOutsideOneToFourSendsNowhere) {
    GameHarness game;
    GameHarness::setAttr("1player", false);
    GameHarness::setAttr("Versusmode", true);
    game.startMatch(scene::kLevel1Multiplayer, 0, 0);
    Actor* m = makeMonster(type::kSlowMonster, 300, 100);
    holdStill(m);
    const double inf = std::numeric_limits<double>::infinity();
    // 0 and 5 lie just outside the range and 2.5 lies within it but is not whole. Converting the
    // huge values, the infinities or NaN to int is undefined in C++, so the range has to be
    // checked on the double.
    for (double point : {0.0, 5.0, -1.0, 2.5, 3e9, -3e9, 1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(point);
        const std::size_t timers = game.engine().pendingTimers();
        setController(m, "_random", point);
        // Shouts the level's own message directly; _customEvent_Move would draw a new point over
        // the one set here.
        m->shout("_customEvent_level1");
        EXPECT_EQ(game.engine().pendingTimers(), timers) << "no jump";
        // Ten steps past the 500 ms at which a jump would come. The same monster serves all the
        // values, so it must still be in place for the next one.
        game.step(60);
        EXPECT_DOUBLE_EQ(m->getScaleX(), 1) << "no shrink";
        EXPECT_DOUBLE_EQ(m->getX(), 300);
    }
}

TEST(MoveElsewhere, OnAnEndlessLevelOnlyDrawsAPoint) {
    GameHarness game;
    GameHarness::setAttr("1player", false);
    GameHarness::setAttr("Versusmode", false);
    game.startMatch(scene::kLevel3Endless, 0, 0);
    Actor* m = makeMonster(type::kSlowMonster, 300, 100);
    holdStill(m);
    const std::size_t timers = game.engine().pendingTimers();
    m->shout("_customEvent_Move");
    // The point is drawn even though no jump follows, so _random alone does not show that a
    // monster is on its way.
    EXPECT_GE(controller(m, "_random").asNumber(), 1);
    EXPECT_EQ(game.engine().pendingTimers(), timers) << "no jump";
    game.step(60);
    EXPECT_DOUBLE_EQ(m->getScaleX(), 1) << "no shrink";
    EXPECT_DOUBLE_EQ(m->getX(), 300);
    EXPECT_DOUBLE_EQ(m->getY(), 100);
}

// The match HUD's replacement for a killed monster appears at (0, 0), shrinks
// there and shows up at a spawn point of the level.
TEST(Replacement, ShowsUpAtASpawnPointOfTheLevel) {
    GameHarness game;
    GameHarness::setAttr("1player", true);
    GameHarness::setAttr("Versusmode", true);
    game.startMatch(scene::kLevel2Single, 1, 0);
    game.removeAll(type::kCrate);
    Actor* victim = makeMonster(type::kSlowMonster, 400, 200);
    setController(victim, "_hitpoints", 1);
    bulletOn(victim, type::kPistolBulletP1);
    const std::uint64_t since = game.now();
    Actor* m = nullptr;
    // The hit falls in the first step and the credit ten steps later, so the replacement is due by
    // step 711. The loop ends in the step that first shows it, which makes now() its time of
    // arrival.
    for (int i = 0; i < 800 && !m; ++i) {
        game.step();
        for (int t : {type::kSlowMonster, type::kFastMonster})
            for (const Created& c : game.created(t, since))
                if (std::fabs(c.x) < 1 && std::fabs(c.y) < 1) m = c.actor;
    }
    ASSERT_NE(m, nullptr) << "a replacement came";
    const std::uint64_t made = game.now();
    EXPECT_GE(made, since + 11 + 300);
    EXPECT_LE(made, since + 11 + 700);
    EXPECT_EQ(m->getLayerID(), game.engine().sceneDef()->middleLayer);
    const int k = static_cast<int>(controller(m, "_random").asNumber());
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 4);
    game.step(49);
    EXPECT_LT(m->getScaleX(), 0.05);
    // It goes on walking while it shrinks: 49 steps at 0.7 are about 34 pixels at most.
    EXPECT_LT(std::fabs(m->getXExact()), 50) << "still where it was made";
    // Read before the jump's step, to be compared with the speed after it. Only the size is
    // compared; the direction is left open.
    const double vx = m->getXVelocity();
    game.step();
    const Point p = kLevel2[static_cast<size_t>(k - 1)];
    EXPECT_NEAR(m->getXExact(), p.x, 1);
    EXPECT_NEAR(m->getYExact(), p.y, 10) << "moved by its fall in this step";
    EXPECT_DOUBLE_EQ(std::fabs(m->getXVelocity()), std::fabs(vx)) << "it keeps its speed";
    // The second level is one of those where growing back takes 100 steps.
    game.step(100);
    EXPECT_DOUBLE_EQ(m->getScaleX(), 1) << "full size 1 s later";
}

}  // namespace
}  // namespace tarvex::test
