// The pass-through planks on the first level: a fighter jumps up through its own
// plank, lands on it and drops through it while holding its drop control; the
// other player's plank, lying at the same place, never touches it.
//
// Level1multiplayer has plank A at x 64-160 with its top at y 352 (a fighter
// stands on it at y 312) and the floor below it (a fighter stands at y 408).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameIds.h"
#include "VersusMatch.h"
#include "tests/TestNames.h"

namespace tarvex::test {
namespace {

constexpr double kPlankX = 64;
constexpr double kOnPlankY = 312;
constexpr double kOnFloorY = 408;

// The plank of the type whose left edge is at x.
Actor* plank(const GameHarness& game, int typeId, double x) {
    for (Actor* a : game.live(typeId))
        if (a->getX() == x) return a;
    return nullptr;
}

Value platform(Actor* p, const std::string& attribute) { return GameHarness::value(p, "throughplt", attribute); }

// What is one player's.
struct Side {
    int player;
    const char* up;
    const char* drop;
    int plankA;  // the type of the player's plank A
};
constexpr Side kSide1{1, "up", "Down", type::kDropPlatformP1A};
constexpr Side kSide2{2, "W", "S", type::kDropPlatformP2A};

struct PlankCase {
    const char* name;
    Side mine, other;
};
void PrintTo(const PlankCase& c, std::ostream* os) { *os << c.name; }

class OwnPlank : public VersusMatch, public ::testing::WithParamInterface<PlankCase> {
protected:
    Actor* mine() const { return game.fighter(GetParam().mine.player); }
    Actor* other() const { return game.fighter(GetParam().other.player); }
    Actor* myPlank() const { return plank(game, GetParam().mine.plankA, kPlankX); }
    Actor* otherPlank() const { return plank(game, GetParam().other.plankA, kPlankX); }
};

TEST_P(OwnPlank, JumpsUpThroughItAndLandsOnItPastTheOthersPlank) {
    const PlankCase& c = GetParam();
    game.placeFighter(c.other.player, 100, 300, 60);  // on its own plank, above the jumper
    game.placeFighter(c.mine.player, 100, kOnFloorY, 60);
    ASSERT_EQ(other()->getY(), kOnPlankY);
    ASSERT_EQ(mine()->getY(), kOnFloorY);
    EXPECT_EQ(myPlank()->getAnimation(), "pass") << "passable while its fighter is below";
    EXPECT_EQ(otherPlank()->getAnimation(), "solid");

    game.press(c.mine.up);
    double highest = mine()->getY();
    for (int i = 0; i < 150; ++i) {
        game.step();
        if (i == 5) game.release(c.mine.up);
        highest = std::min(highest, mine()->getYExact());
    }
    EXPECT_LT(highest + 40, 352) << "its feet rose above the plank";
    EXPECT_EQ(mine()->getY(), kOnPlankY) << "it stands on its plank";
    EXPECT_EQ(myPlank()->getAnimation(), "solid");
    EXPECT_EQ(other()->getY(), kOnPlankY) << "the other is still carried";
}

TEST_P(OwnPlank, HoldingTheDropControlLetsItFallThroughWhileTheOtherStays) {
    const PlankCase& c = GetParam();
    game.placeFighter(c.other.player, 100, 300, 60);
    game.placeFighter(c.mine.player, 100, 300, 60);
    ASSERT_EQ(mine()->getY(), kOnPlankY);
    ASSERT_EQ(other()->getY(), kOnPlankY);
    const Value colliding = platform(myPlank(), "_Colliding");
    const Value collided = platform(myPlank(), "_Collided");
    ASSERT_EQ(colliding, Value(true)) << "its fighter stands on it";

    game.press(c.mine.drop);
    for (int i = 0; i < 30; ++i) {
        game.step();
        SCOPED_TRACE("step " + std::to_string(i) + " with the drop control held");
        EXPECT_EQ(myPlank()->getAnimation(), "pass");
        EXPECT_EQ(platform(myPlank(), "_Colliding"), colliding) << "unchanged while held";
        EXPECT_EQ(platform(myPlank(), "_Collided"), collided);
        EXPECT_EQ(otherPlank()->getAnimation(), "solid") << "the other player's plank has its own control";
    }
    EXPECT_GT(mine()->getY() + 40, 360) << "its feet are below the plank";
    game.release(c.mine.drop);
    game.step(100);
    EXPECT_EQ(mine()->getY(), kOnFloorY) << "it fell to the floor";
    EXPECT_EQ(myPlank()->getAnimation(), "pass");
    EXPECT_EQ(other()->getY(), kOnPlankY) << "the other player stays on its plank";
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, OwnPlank,
                         ::testing::Values(PlankCase{"player1", kSide1, kSide2}, PlankCase{"player2", kSide2, kSide1}),
                         testnames::ByName());

// The plank is solid from the moment the fighter's feet are at its top.
struct FeetCase {
    const char* name;
    Side side;
    double y;  // the fighter's top; its feet are 40 lower
    const char* animation;
    double restsAt;
};
void PrintTo(const FeetCase& c, std::ostream* os) { *os << c.name; }

class FeetAtThePlank : public VersusMatch, public ::testing::WithParamInterface<FeetCase> {};

TEST_P(FeetAtThePlank, SolidFromFeetAtItsTop) {
    const FeetCase& c = GetParam();
    game.placeFighter(c.side.player, 100, kOnFloorY, 60);  // below the plank, which lets it through
    ASSERT_EQ(plank(game, c.side.plankA, kPlankX)->getAnimation(), "pass");
    game.placeFighter(c.side.player, 100, c.y, 1);
    EXPECT_EQ(plank(game, c.side.plankA, kPlankX)->getAnimation(), c.animation);
    game.step(100);
    EXPECT_EQ(game.fighter(c.side.player)->getY(), c.restsAt);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, FeetAtThePlank,
                         ::testing::Values(FeetCase{"P1_feet_at_the_top", kSide1, 312, "solid", kOnPlankY},
                                           FeetCase{"P1_feet_1px_below", kSide1, 313, "pass", kOnFloorY},
                                           FeetCase{"P2_feet_at_the_top", kSide2, 312, "solid", kOnPlankY},
                                           FeetCase{"P2_feet_1px_below", kSide2, 313, "pass", kOnFloorY}),
                         testnames::ByName());

// With two live fighters of player 1, the planks follow the later one.
TEST(PlanksFollow, TheLastLiveFighterOfTheirGroup) {
    GameHarness game;
    GameHarness::setAttr("1player", false);
    GameHarness::setAttr("Versusmode", true);
    launch::queueMatch(game.engine(), {1, 1});
    Script::createActorInNextScene(Script::getActorType(type::kFighter2P1), 300, 50, Script::FRONT);
    game.startScene(scene::kLevel1Multiplayer);
    const auto& p1s = Script::getActorGroup(group::kP1Fighters)->list;
    ASSERT_EQ(p1s.size(), 2u);
    ASSERT_EQ(p1s[1]->getType()->ID(), type::kFighter2P1);
    for (int t : {type::kDropPlatformP1A, type::kDropPlatformP1B})
        for (Actor* p : game.live(t)) EXPECT_EQ(platform(p, "_PlayerActor"), Value(p1s[1])) << "type " << t;
    for (int t : {type::kDropPlatformP2A, type::kDropPlatformP2B})
        for (Actor* p : game.live(t)) EXPECT_EQ(platform(p, "_PlayerActor"), Value(game.fighter(2))) << "type " << t;
}

// Lines of the log other than classes still missing from the game (the data check's business).
std::vector<std::string> warnings(const GameHarness& game) {
    std::vector<std::string> out;
    for (const auto& line : game.log())
        if (line.rfind("Warning: no script class ", 0) != 0) out.push_back(line);
    return out;
}

std::vector<std::string> animations(const GameHarness& game, std::initializer_list<int> types) {
    std::vector<std::string> out;
    for (int t : types)
        for (Actor* p : game.live(t)) out.push_back(p->getAnimation());
    return out;
}

// Player 2's planks in solo endless follow nobody: they keep what they show.
TEST(PlanksWithoutAFighter, InSoloEndlessPlayer2sPlanksStayAsTheyAre) {
    GameHarness game;
    GameHarness::setAttr("1player", true);
    GameHarness::setAttr("Versusmode", false);
    game.startMatch(scene::kLevel1Endless, 1, 0);
    ASSERT_EQ(game.fighter(2), nullptr);
    const auto before = animations(game, {type::kDropPlatformP2A, type::kDropPlatformP2B});
    ASSERT_EQ(before.size(), 4u);  // the first level's four planks
    game.press("up");
    game.run(10000);
    EXPECT_EQ(animations(game, {type::kDropPlatformP2A, type::kDropPlatformP2B}), before);
    for (Actor* p : game.live(type::kDropPlatformP2A)) EXPECT_EQ(platform(p, "_PlayerActor"), Value());
    EXPECT_TRUE(warnings(game).empty()) << warnings(game).front();
}

// A fighter out of lives is removed; its planks keep what they showed.
TEST(PlanksWithoutAFighter, AfterTheirFighterIsRemovedTheyStayAsTheyAre) {
    GameHarness game;
    GameHarness::setAttr("1player", false);
    GameHarness::setAttr("Versusmode", false);
    GameHarness::setAttr("Lives", 1);
    game.startMatch(scene::kLevel1Endless);
    game.removeAll(type::kCrate);
    game.placeFighter(1, 100, 300, 60);
    Actor* f = game.fighter(1);
    ASSERT_EQ(f->getY(), kOnPlankY);
    GameHarness::setAttr("Health", 0);
    game.step(6);
    ASSERT_TRUE(f->recycled);
    Actor* a = plank(game, type::kDropPlatformP1A, kPlankX);
    const Value feet = platform(a, "_PlayerFeetPosition");
    const auto before = animations(game, {type::kDropPlatformP1A, type::kDropPlatformP1B});
    EXPECT_EQ(a->getAnimation(), "solid");
    game.step(300);
    EXPECT_EQ(animations(game, {type::kDropPlatformP1A, type::kDropPlatformP1B}), before);
    EXPECT_EQ(platform(a, "_PlayerFeetPosition"), feet);
    EXPECT_TRUE(warnings(game).empty()) << warnings(game).front();
}

}  // namespace
}  // namespace tarvex::test
