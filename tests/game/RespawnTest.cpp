// The respawner on real level scenes: where a fighter comes back after a death,
// and what happens when a player runs out of lives.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/TestNames.h"
#include "GameIds.h"
#include "VersusMatch.h"

namespace tarvex::test {
namespace {

struct Spot {
    double x, y;
};
// By spot number 1 to 5.
constexpr std::array<Spot, 5> kSpots{{{160, 330}, {320, 75}, {400, 75}, {750, 75}, {630, 330}}};

// The spot (1 to 5) the fighter stands exactly at, or 0.
int spotOf(const Actor* f) {
    for (size_t i = 0; i < kSpots.size(); ++i)
        if (f->getXExact() == kSpots[i].x && f->getYExact() == kSpots[i].y) return static_cast<int>(i) + 1;
    return 0;
}

std::string spots(const std::set<int>& s) {
    std::string out;
    for (int n : s) out += (out.empty() ? "" : ",") + std::to_string(n);
    return "{" + out + "}";
}

const char* livesOf(int player) { return player == 1 ? "Lives" : "Lives2"; }
const char* healthOf(int player) { return player == 1 ? "Health" : "Health2"; }

Value respawn(Actor* f, const std::string& attribute) { return GameHarness::value(f, "respawn", attribute); }

// --- where the fighter comes back ------------------------------------------------------------

struct PlaceCase {
    const char* name;
    int player;
    double x, y;  // the fighter's corner when the message comes (it is 32 x 40)
    std::set<int> allowed;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class SpotByPlace : public VersusMatch, public ::testing::WithParamInterface<PlaceCase> {};

// The message is shouted by the test with the fighter set where the case puts it,
// and the next step moves it; twenty times, so that every spot the case allows
// comes up and no other does.
TEST_P(SpotByPlace, ComesBackAtASpotOfTheFarSideAtTheNextStep) {
    const PlaceCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("respawn " + std::to_string(i));
        f->setXY(c.x, c.y);
        f->setXVelocity(0);
        f->setYVelocity(0);
        f->shout("_customEvent_respawn");
        const int chosen = static_cast<int>(respawn(f, "_randomlocation").asNumber());
        ASSERT_TRUE(c.allowed.count(chosen)) << "spot " << chosen << ", allowed " << spots(c.allowed);
        game.step();
        EXPECT_EQ(spotOf(f), chosen) << "at (" << f->getXExact() << ", " << f->getYExact() << ")";
        EXPECT_EQ(respawn(f, "_randomlocation"), Value(0));
        seen.insert(chosen);
    }
    EXPECT_EQ(seen, c.allowed) << "spots seen " << spots(seen);
}

// Centres: x + 16, y + 20, rounded to the nearest whole pixel.
INSTANTIATE_TEST_SUITE_P(
    DeathPlaces, SpotByPlace,
    ::testing::Values(PlaceCase{"P2_high_left", 2, 100, 100, {4, 5}},
                      PlaceCase{"P2_high_right", 2, 600, 100, {1, 2}},
                      PlaceCase{"P2_low_left", 2, 100, 400, {2, 3, 4}},
                      PlaceCase{"P2_low_right", 2, 600, 400, {2, 3, 4}},
                      PlaceCase{"P1_high_left", 1, 100, 100, {4, 5}},
                      PlaceCase{"P1_high_right", 1, 600, 100, {1, 2}},
                      PlaceCase{"P1_low", 1, 300, 400, {2, 3, 4}},
                      PlaceCase{"centre_y_350_is_low", 2, 100, 330, {2, 3, 4}},
                      PlaceCase{"centre_y_349_centre_x_416_is_right", 2, 400, 329, {1, 2}},
                      PlaceCase{"centre_y_349_centre_x_415_is_left", 2, 399, 329, {4, 5}},
                      PlaceCase{"centre_y_349_5_rounds_to_low", 1, 400, 329.5, {2, 3, 4}},
                      PlaceCase{"centre_x_415_5_rounds_to_right", 1, 399.5, 329, {1, 2}}),
    testnames::ByName());

TEST_F(VersusMatch, TwoMessagesBeforeTheStepMoveOnceToTheLaterSpot) {
    Actor* f = p2();
    f->setXY(600, 100);  // high on the right: spot 1 or 2
    f->shout("_customEvent_respawn");
    f->setXY(100, 100);  // high on the left: spot 4 or 5
    f->shout("_customEvent_respawn");
    const int later = static_cast<int>(respawn(f, "_randomlocation").asNumber());
    ASSERT_TRUE(later == 4 || later == 5) << later;
    game.step();
    EXPECT_EQ(spotOf(f), later);
}

// A spot that is not a whole number from 1 to 5, however far out of range (beyond
// an int too), moves nobody and stays as it was.
TEST_F(VersusMatch, ASpotOutsideOneToFiveDoesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double spot : {0.0, 6.0, -1.0, 2.5, 3e9, -3e9, 1e300, -1e300, inf, -inf,
                        std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(spot);
        Actor* f = p2();
        f->setXY(600, 100);
        f->setXVelocity(0);
        f->setYVelocity(0);
        GameHarness::setValue(f, "respawn", "_randomlocation", spot);
        game.step();
        EXPECT_EQ(spotOf(f), 0);
        EXPECT_NEAR(f->getXExact(), 600, 1) << "it stays where it was";
        const Value left = respawn(f, "_randomlocation");
        EXPECT_TRUE(left == Value(spot) || (std::isnan(spot) && std::isnan(left.asNumber()))) << left.toString();
    }
}

// A real death, through real steps: the fighter is at its spot at the end of the
// step in which it died.
struct DeathCase {
    const char* name;
    int player;
    double x, y;  // where it stands when it dies
    std::set<int> allowed;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class RealDeath : public VersusMatch, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(RealDeath, MovesTheFighterInTheStepOfTheDeath) {
    const DeathCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    GameHarness::setAttr(livesOf(c.player), 2);
    game.placeFighter(c.player, c.x, c.y, 60);
    ASSERT_LT(f->getYCenter(), 576) << "it stands somewhere";
    GameHarness::setAttr(healthOf(c.player), 0);
    game.step();
    ASSERT_EQ(GameHarness::attr(livesOf(c.player)), Value(1)) << "it died in this step";
    const int at = spotOf(f);
    EXPECT_TRUE(c.allowed.count(at)) << "at (" << f->getXExact() << ", " << f->getYExact() << "), allowed "
                                     << spots(c.allowed);
    EXPECT_EQ(respawn(f, "_randomlocation"), Value(0));
    EXPECT_TRUE(f->isAlive());
}

// On the ledges of Level1multiplayer (top y 160, fighters stand at y 120) and its floor (y 408).
INSTANTIATE_TEST_SUITE_P(OnLevel1, RealDeath,
                         ::testing::Values(DeathCase{"P2_on_the_left_ledge", 2, 100, 100, {4, 5}},
                                           DeathCase{"P2_on_the_right_ledge", 2, 650, 100, {1, 2}},
                                           DeathCase{"P2_on_the_floor", 2, 300, 400, {2, 3, 4}},
                                           DeathCase{"P1_on_the_right_ledge", 1, 650, 100, {1, 2}},
                                           DeathCase{"P1_on_the_floor", 1, 700, 400, {2, 3, 4}}),
                         testnames::ByName());

// The killing bullet's knock-up survives the move: the fighter hops at its spot.
TEST_F(VersusMatch, TheFighterKeepsItsSpeedThroughTheMove) {
    Actor* f = p2();
    game.placeFighter(2, 100, 100, 60);  // on the left ledge
    GameHarness::setAttr("Health2", 1);
    Actor* bullet = Script::createRecycledActor(Script::getActorType(type::kPistolBulletP1), f->getX() - 40,
                                                f->getY() + 12, Script::MIDDLE);
    bullet->setXVelocity(40);
    for (int i = 0; i < 40 && GameHarness::attr("Lives2") == Value(3); ++i) game.step();
    ASSERT_EQ(GameHarness::attr("Lives2"), Value(2)) << "the bullet killed it";
    const int at = spotOf(f);
    ASSERT_TRUE(at == 4 || at == 5) << "at (" << f->getXExact() << ", " << f->getYExact() << ")";
    EXPECT_DOUBLE_EQ(f->getYVelocity(), -20);
    game.step();
    EXPECT_LT(f->getYExact(), kSpots[static_cast<size_t>(at - 1)].y) << "it goes up from its spot";
}

// --- out of lives ----------------------------------------------------------------------------

constexpr std::array<int, 5> kDisplaysP1{type::kGrenadeCounterP1, type::kLivesCounterP1, type::kHudIconBP1,
                                          type::kAmmoBarP1, type::kHudIconAP1};
constexpr std::array<int, 5> kDisplaysP2{type::kGrenadeCounterP2, type::kLivesCounterP2, type::kHudIconBP2,
                                          type::kAmmoBarP2, type::kHudIconAP2};

bool greyed(const Actor* a) {
    return a->tint().has_value() && a->tint()->colour == 0x666666u && a->tint()->amount == 0.95;
}

// A two-player endless match on the first level: a player out of lives does not
// end it, so what the respawner does afterwards shows.
class EndlessPair : public ::testing::Test {
protected:
    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", false);
        GameHarness::setAttr("Lives", 3);
        game.startMatch(scene::kLevel1Endless);
        game.removeAll(type::kCrate);
        ASSERT_NE(game.fighter(1), nullptr);
        ASSERT_NE(game.fighter(2), nullptr);
        game.step(100);
    }
    // The portraits standing at x (rounded).
    std::vector<Actor*> portraitsAt(double x) const {
        std::vector<Actor*> out;
        for (Actor* a : Script::getActorGroup(group::kPortraits)->list)
            if (a->isAlive() && a->getX() == x) out.push_back(a);
        return out;
    }
    // The live displays of the five types.
    std::vector<Actor*> displays(const std::array<int, 5>& types) const {
        std::vector<Actor*> out;
        for (int t : types)
            for (Actor* a : game.live(t)) out.push_back(a);
        return out;
    }

    GameHarness game;
};

struct OutCase {
    const char* name;
    int player;
    double portraitX, otherPortraitX;
    const std::array<int, 5>* displays;
    const std::array<int, 5>* otherDisplays;
};
void PrintTo(const OutCase& c, std::ostream* os) { *os << c.name; }

class OutOfLives : public EndlessPair, public ::testing::WithParamInterface<OutCase> {};

TEST_P(OutOfLives, GreysThatPlayersDisplaysAndRemovesTheFighter50msLater) {
    const OutCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    GameHarness::setAttr(livesOf(c.player), 1);
    const double x = f->getXExact(), y = f->getYExact();
    GameHarness::setAttr(healthOf(c.player), 0);
    game.step();
    ASSERT_EQ(GameHarness::attr(livesOf(c.player)), Value(0));

    std::vector<Actor*> own = displays(*c.displays), other = displays(*c.otherDisplays);
    ASSERT_EQ(own.size(), 5u) << "the level has each display once";
    ASSERT_EQ(other.size(), 5u);
    for (Actor* a : own) EXPECT_TRUE(greyed(a)) << "type " << a->getType()->ID();
    for (Actor* a : other) EXPECT_FALSE(a->tint().has_value()) << "type " << a->getType()->ID();
    ASSERT_EQ(portraitsAt(c.portraitX).size(), 1u);
    ASSERT_EQ(portraitsAt(c.otherPortraitX).size(), 1u);
    EXPECT_TRUE(greyed(portraitsAt(c.portraitX)[0]));
    EXPECT_FALSE(portraitsAt(c.otherPortraitX)[0]->tint().has_value());
    EXPECT_EQ(respawn(f, "_randomlocation"), Value(0)) << "no spot is chosen";
    EXPECT_NEAR(f->getXExact(), x, 1) << "it stays where it died";
    EXPECT_NEAR(f->getYExact(), y, 2);

    game.step(4);
    EXPECT_TRUE(f->isAlive()) << "still there 40 ms after the death";
    game.step();
    EXPECT_TRUE(f->recycled) << "gone 50 ms after the death";
    EXPECT_EQ(game.fighter(c.player), nullptr);

    // Nothing of that player dies again: its lives stay at 0 while the match goes on.
    GameHarness::setAttr(healthOf(c.player), 0);
    game.step(300);
    EXPECT_EQ(GameHarness::attr(livesOf(c.player)), Value(0));
    EXPECT_EQ(game.engine().currentSceneId(), scene::kLevel1Endless);
    EXPECT_NE(game.fighter(3 - c.player), nullptr) << "the other player plays on";
    for (Actor* a : other) EXPECT_FALSE(a->tint().has_value()) << "type " << a->getType()->ID();
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, OutOfLives,
                         ::testing::Values(OutCase{"player1", 1, 0, 788, &kDisplaysP1, &kDisplaysP2},
                                           OutCase{"player2", 2, 788, 0, &kDisplaysP2, &kDisplaysP1}),
                         testnames::ByName());

// What the lives attribute holds when the message comes.
struct LivesCase {
    const char* name;
    Value lives;
    bool out;
};
void PrintTo(const LivesCase& c, std::ostream* os) { *os << c.name; }

class LivesValue : public EndlessPair, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(LivesValue, OnlyANumberOfZeroOrLessIsOut) {
    const LivesCase& c = GetParam();
    Actor* f = game.fighter(1);
    f->setXY(100, 100);
    GameHarness::setAttr("Lives", c.lives);
    f->shout("_customEvent_respawn");
    Actor* counter = game.live(type::kLivesCounterP1).at(0);
    EXPECT_EQ(greyed(counter), c.out);
    const int chosen = static_cast<int>(respawn(f, "_randomlocation").asNumber());
    if (c.out) {
        EXPECT_EQ(chosen, 0);
        game.step(5);
        EXPECT_TRUE(f->recycled);
    } else {
        EXPECT_TRUE(chosen == 4 || chosen == 5) << chosen;
        game.step();
        EXPECT_EQ(spotOf(f), chosen);
        game.step(10);
        EXPECT_TRUE(f->isAlive());
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, LivesValue,
                         ::testing::Values(LivesCase{"one_left", 1, false}, LivesCase{"zero", 0, true},
                                           LivesCase{"below_zero", -1, true}, LivesCase{"missing", Value(), false},
                                           LivesCase{"text", "0", false}, LivesCase{"boolean", false, false}),
                         testnames::ByName());

// Displays already removed are skipped; a portrait at x 300 belongs to neither player.
TEST_F(EndlessPair, SkipsRemovedDisplaysAndPortraitsAtX300) {
    for (int player : {1, 2}) {
        SCOPED_TRACE("player " + std::to_string(player));
        const std::array<int, 5>& types = player == 1 ? kDisplaysP1 : kDisplaysP2;
        Actor* ammoBar = game.live(types[3]).at(0);
        Actor* middle1 = Script::createRecycledActor(Script::getActorType(type::kPortrait1), 299.6, 0, Script::FRONT);
        Actor* middle2 = Script::createRecycledActor(Script::getActorType(type::kPortrait1), 300.4, 0, Script::FRONT);
        ASSERT_EQ(middle1->getX(), 300);
        ASSERT_EQ(middle2->getX(), 300);
        Script::recycleActor(ammoBar);  // still listed by its type until the step ends
        GameHarness::setAttr(livesOf(player), 0);
        game.fighter(player)->shout("_customEvent_respawn");
        EXPECT_FALSE(ammoBar->tint().has_value());
        EXPECT_FALSE(middle1->tint().has_value());
        EXPECT_FALSE(middle2->tint().has_value());
        for (int t : types)
            for (Actor* a : game.live(t)) EXPECT_TRUE(greyed(a)) << "type " << t;
        game.step(6);
        EXPECT_EQ(game.fighter(player), nullptr);
    }
    EXPECT_EQ(game.engine().currentSceneId(), scene::kMenu) << "both out ends the match";
}

// In a versus match the lives display ends the match in the next step; the
// removal that was still to come goes with the scene.
TEST_F(VersusMatch, TheLastLifeEndsTheMatchInTheNextStepCleanly) {
    GameHarness::setAttr("Lives2", 1);
    GameHarness::setAttr("Health2", 0);
    game.step();
    ASSERT_EQ(GameHarness::attr("Lives2"), Value(0));
    EXPECT_EQ(game.engine().currentSceneId(), scene::kLevel1Multiplayer);
    game.step();
    EXPECT_EQ(game.engine().currentSceneId(), scene::kMenu);
    game.step(10);
    for (const auto& line : game.log())
        if (line.rfind("Warning: no script class ", 0) != 0) ADD_FAILURE() << line;  // those are the data check's
}

}  // namespace
}  // namespace tarvex::test
