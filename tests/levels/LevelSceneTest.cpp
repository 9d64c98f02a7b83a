// The arena levels' scene script: crate pickups and returns, the sliding health
// bars, and the portraits' layer on the Castle level.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LevelGame.h"

namespace tarvex::test::levels {
namespace {

struct Point {
    double x, y;
};

// What sets the level scenes apart.
struct LevelCase {
    // Also the name of the generated test and the key to the match mode: startWithFighters looks
    // for "endless" in it. It must therefore be unique in the table and use only letters, digits
    // and underscores, as GoogleTest asks of parameter names.
    const char* name;
    int scene;
    // The order matters. The scene script draws a number from 1 up, and the tests read the entry
    // at that number less one, so a drawn 2 in kSetA means {365, 50}.
    std::vector<Point> returnPoints;
    int layerP1, layerP2;  // where a crate taken by that player comes back
    int barP1, barP2;      // scene actor ids of the health bars; -1: none
};

// GoogleTest finds this overload by the argument's namespace, so it has to stay beside the type.
// Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Point> kSetA{{100, 50}, {365, 50}, {640, 50}};
const std::vector<Point> kSetB{{220, 50}, {365, 50}, {525, 50}};
const std::vector<Point> kSetC{{60, 50}, {365, 50}, {675, 50}};
// The one set with four points, and it is not sorted by x: a drawn 3 stands for x 220 and a drawn
// 4 for x 440.
const std::vector<Point> kSetD{{58, 180}, {322, 180}, {220, 180}, {440, 180}};
constexpr int F = Script::FRONT;
constexpr int M = Script::MIDDLE;

// One row per scene, and both suites below take their cases from here, so a new row is tested for
// crates at once and for health bars if barP1 is not negative. The order of layerP1 and layerP2
// counts: in the Level1 rows a crate taken by player 1 returns on the middle layer and one taken
// by player 2 on the front layer.
const LevelCase kLevels[] = {
    {"Level1single", scene::kLevel1Single, kSetA, M, F, 20, 21},
    {"Level1multiplayer", scene::kLevel1Multiplayer, kSetA, M, F, 20, 21},
    {"Level2single", scene::kLevel2Single, kSetA, F, F, 13, 14},
    {"Level2multiplayer", scene::kLevel2Multiplayer, kSetA, F, F, 13, 14},
    {"Level3single", scene::kLevel3Single, kSetA, F, F, 13, 14},
    {"Level3multiplayer", scene::kLevel3Multiplayer, kSetA, F, F, 13, 14},
    {"Level4single", scene::kLevel4Single, kSetB, F, F, 13, 14},
    {"Level4multiplayer", scene::kLevel4Multiplayer, kSetB, F, F, 13, 14},
    {"Level5single", scene::kLevel5Single, kSetC, M, M, 16, 17},
    {"Level5multiplayer", scene::kLevel5Multiplayer, kSetC, M, M, 16, 17},
    {"Level6", scene::kLevel6, kSetD, F, F, -1, -1},
    {"Level7", scene::kLevel7, kSetD, F, F, -1, -1},
    {"Level1endless", scene::kLevel1Endless, kSetA, M, F, 20, 21},
    {"Level2endless", scene::kLevel2Endless, kSetA, F, F, 13, 14},
    {"Level3endless", scene::kLevel3Endless, kSetA, F, F, 13, 14},
    {"Level4endless", scene::kLevel4Endless, kSetB, F, F, 13, 14},
    {"Level5endless", scene::kLevel5Endless, kSetC, M, M, 16, 17},
};

// Gives the suites readable test names in place of the running index that GoogleTest would append
// by default.
std::string caseName(const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; }

class LevelScene : public ::testing::TestWithParam<LevelCase> {
protected:
    // Returns nothing because the ASSERT macros can only be used in a void function. The mode goes
    // in before the match starts, so that the level already finds it when it loads.
    void startWithFighters() {
        // Two players: the computer opponent stays idle.
        setMode(std::string(GetParam().name).find("endless") != std::string::npos ? kTwoPlayerEndless
                                                                                  : kTwoPlayerVersus);
        game.startMatch(GetParam().scene);
        ASSERT_NE(sceneScript(game), nullptr) << "the level has its scene script";
        // The level's own crates would otherwise be picked up or counted along with those that the
        // tests drop.
        game.removeAll(type::kCrate);
        ASSERT_NE(game.fighter(1), nullptr);
        ASSERT_NE(game.fighter(2), nullptr);
        game.step(100);  // the fighters land
    }
    // Holds the number of the latest draw only. Read it right after a pickup, before another crate
    // is taken and overwrites it.
    double randomCount() { return sceneScript(game)->getAttribute("_RandomCount").asNumber(); }

    GameHarness game;
};

// --- crates ---------------------------------------------------------------------------

TEST_P(LevelScene, ACrateRefillsThatPlayerAndComesBackAtTheDrawnPointAfterFiveSeconds) {
    // Each round sets known stocks, lets one player take a crate, reads the drawn point and waits
    // for the return at exactly that point. The draw is random, so the test checks whichever point
    // came up and collects the numbers in a set until it has seen them all.
    const LevelCase& c = GetParam();
    startWithFighters();
    std::set<int> drawn;
    // Each player takes crates until every return point has come up (or enough tries).
    for (int round = 0; round < 24 && drawn.size() < c.returnPoints.size(); ++round) {
        // Rounds 0, 2, 4 belong to player 1 and rounds 1, 3, 5 to player 2, so both return layers
        // get tested while the points are being collected.
        const int player = 1 + round % 2;
        SCOPED_TRACE("pickup " + std::to_string(round) + " by player " + std::to_string(player));
        const char* ammo = player == 1 ? "Ammo" : "Ammo2";
        const char* grenades = player == 1 ? "GAmmo" : "GAmmo2";
        const char* otherAmmo = player == 1 ? "Ammo2" : "Ammo";
        // The starting values differ from the refilled ones, 30 and 3, so a refill that did not
        // happen shows up. The 7 for the other player is neither a start nor a refill value and
        // would expose a mix-up of the two.
        GameHarness::setAttr(ammo, 12);
        GameHarness::setAttr(grenades, 1);
        GameHarness::setAttr(otherAmmo, 7);

        ASSERT_TRUE(pickUpCrate(game, player)) << "the touched crate is taken at once";
        // The step of the pickup is the zero point for the return. The crate just taken was made
        // at least one step earlier, so it does not count among those created since.
        const std::uint64_t taken = game.now();
        EXPECT_DOUBLE_EQ(GameHarness::attr(ammo).asNumber(), 30);
        EXPECT_DOUBLE_EQ(GameHarness::attr(grenades).asNumber(), 3);
        EXPECT_DOUBLE_EQ(GameHarness::attr(otherAmmo).asNumber(), 7) << "the other player gets nothing";

        const int point = static_cast<int>(randomCount());
        // Checked before use, since the number becomes an index into returnPoints below and a 0
        // would read in front of the first element.
        ASSERT_GE(point, 1);
        ASSERT_LE(point, static_cast<int>(c.returnPoints.size()));
        drawn.insert(point);

        // A step lasts 10 ms, so this runs 499 steps and stops one short of the deadline. The
        // single step after it is the 500th, which pins the return to one exact step.
        game.run(4990);
        EXPECT_TRUE(game.created(type::kCrate, taken).empty()) << "not before 5000 ms";
        game.step();
        auto back = game.created(type::kCrate, taken);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].step, taken + 500);
        EXPECT_NEAR(back[0].x, c.returnPoints[point - 1].x, 0.01) << "point " << point;
        EXPECT_NEAR(back[0].y, c.returnPoints[point - 1].y, 1) << "point " << point;
        EXPECT_EQ(back[0].layer, layerIdOf(game, player == 1 ? c.layerP1 : c.layerP2));
        // Clears the returned crate, so that no fighter can take it during the next round and
        // cause a draw and a return of its own.
        game.removeAll(type::kCrate);
    }
    // Fails when the 24 rounds ran out with a point still missing. A point that the script could
    // not draw would show here and nowhere else.
    EXPECT_EQ(drawn.size(), c.returnPoints.size()) << "every return point can come up";
}

TEST_P(LevelScene, TwoCratesTakenCloseTogetherBothComeBackEachAtItsOwnPoint) {
    const LevelCase& c = GetParam();
    startWithFighters();
    ASSERT_TRUE(pickUpCrate(game, 1));
    const std::uint64_t first = game.now();
    // Saved now because the second pickup draws again and replaces the number. The two draws may
    // be equal, which is why the test tells the crates apart by their step and not by their place.
    const int point1 = static_cast<int>(randomCount());
    game.run(1000);
    ASSERT_TRUE(pickUpCrate(game, 2));
    const std::uint64_t second = game.now();
    const int point2 = static_cast<int>(randomCount());

    // Runs up to 500 steps after the first pickup. If the second came 101 steps after the first,
    // this is 5000 - 1010 = 3990 ms, and the later run of 1010 ms ends 500 steps after the second.
    // Only one crate may be back in between, so the second pickup must neither cancel nor delay
    // the first return.
    game.run(5000 - static_cast<double>(second - first) * 10);
    auto back = game.created(type::kCrate, first);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].x, c.returnPoints[point1 - 1].x, 0.01);
    game.run(static_cast<double>(second - first) * 10);
    back = game.created(type::kCrate, first);
    // The list is in order of creation and still starts at the first pickup, so the earlier return
    // stays at index 0 and the new one is at index 1.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].step, second + 500);
    EXPECT_NEAR(back[1].x, c.returnPoints[point2 - 1].x, 0.01);
}

TEST_P(LevelScene, ACrateTakenShortlyBeforeTheSceneEndsDoesNotComeBack) {
    startWithFighters();
    ASSERT_TRUE(pickUpCrate(game, 1));
    // Leaves 1000 ms on the pending return when the scene is replaced.
    game.run(4000);
    Script::switchScene(GetParam().scene);  // a fresh start of the same level, no fighters queued
    game.step();
    ASSERT_EQ(game.engine().currentSceneId(), GetParam().scene);
    // Counting starts after the switch, so crates that the fresh level sets up stay out. The 3000
    // ms that follow run well past the moment when the old return was due, and with no fighters
    // there is no new pickup, so a crate found here could only come from the old scene's timer.
    const std::uint64_t since = game.now();
    game.run(3000);
    EXPECT_TRUE(game.created(type::kCrate, since).empty());
}

TEST_P(LevelScene, WhileSwitchedOffItTakesNoCrateButReturnsAlreadyWaitingStillCome) {
    startWithFighters();
    ASSERT_TRUE(pickUpCrate(game, 1));
    const std::uint64_t taken = game.now();
    // Switched off after the pickup, so one return is already waiting while the script can no
    // longer react to a new touch.
    sceneScript(game)->setEnabled(false);

    GameHarness::setAttr("Ammo", 12);
    Actor* f = game.fighter(1);
    // Dropped by hand instead of with pickUpCrate, which would keep stepping for a whole second in
    // the hope that the crate is taken. The offsets are the same, so the crate does touch the
    // fighter.
    Actor* crate =
        Script::createRecycledActor(Script::getActorType(type::kCrate), f->getX() + 4, f->getY() + 8, Script::FRONT);
    game.step(20);
    EXPECT_FALSE(crate->recycled) << "the crate stays";
    EXPECT_DOUBLE_EQ(GameHarness::attr("Ammo").asNumber(), 12);

    // Takes off the 20 steps already run: 5000 - 200 = 4800 ms, which ends exactly 500 steps after
    // the pickup.
    game.run(5000 - static_cast<double>(game.now() - taken) * 10);
    EXPECT_EQ(game.created(type::kCrate, taken).size(), 2u) << "the placed crate and the waiting return";
}

// Fighters never touch each other, so both can stand in one spot and one crate
// falls on both heads in the same step. It serves one player only: the refill,
// the weapon draw (the gun holder's lock closes) and the re-armed popup all go
// to that player, and the other gets none of them. A crate the level placed
// has its turn in a step before the fighters, one made later after them.
TEST_P(LevelScene, ACrateTouchedByBothFightersInOneStepServesOnlyOne) {
    // The actor types whose creation counts as a weapon popup. The test adds up all four because
    // the weapon is drawn at random.
    constexpr int kWeaponPopup[4] = {119, 38, 36, 117};
    struct Player {
        const char *ammo, *grenades, *holder;
    };
    const Player players[2] = {{"Ammo", "GAmmo", "WeaponPosition1"}, {"Ammo2", "GAmmo2", "WeaponPosition2"}};
    for (bool placedByLevel : {true, false}) {
        SCOPED_TRACE(placedByLevel ? "a crate the level placed" : "a crate made later");
        setMode(kTwoPlayerVersus);
        // A new harness for each pass hides the fixture's own one, so the second pass starts from
        // a fresh match with untouched guns, stocks and crates.
        GameHarness game;
        game.startMatch(GetParam().scene);
        ASSERT_NE(game.fighter(1), nullptr);
        ASSERT_NE(game.fighter(2), nullptr);
        std::vector<Actor*> crates = game.live(type::kCrate);
        ASSERT_FALSE(crates.empty()) << "the level places crates";
        Actor* crate = crates.front();
        // With a crate from the level, the first one is kept and the rest go. In the other pass
        // all of them go, the first included, because a new crate is made further down.
        for (Actor* other : crates)
            if (other != crate || !placedByLevel) Script::recycleActor(other);
        game.step(100);  // the fighters land
        Actor* f1 = game.fighter(1);
        game.placeFighter(2, f1->getX(), f1->getY(), 30);
        ASSERT_NEAR(game.fighter(2)->getX(), f1->getX(), 1);
        ASSERT_NEAR(game.fighter(2)->getY(), f1->getY(), 1);
        game.step(150);  // the gun holders' pick-up locks are open

        // Puts both players in a state where each effect of a pickup can be seen: no ammo or
        // grenades, the popup flag off and the gun holder's lock open. A lock still closed from
        // the start of the match would look like a weapon drawn by this crate, hence the check.
        for (int p = 0; p < 2; ++p) {
            GameHarness::setAttr(players[p].ammo, 0);
            GameHarness::setAttr(players[p].grenades, 0);
            GameHarness::setValue(game.fighter(p + 1), "Control", "_create", false);
            ASSERT_EQ(GameHarness::value(game.gun(p + 1), players[p].holder, "_localcounter"), Value(true));
        }
        // Starts above the heads of the two fighters, who share one spot, so that the fall brings
        // it to both in the same step.
        const double x = f1->getX() + 4, y = f1->getY() - 30;
        if (placedByLevel) {
            crate->setXY(x, y);
            crate->setXVelocity(0);
            crate->setYVelocity(0);
        } else {
            crate = Script::createRecycledActor(Script::getActorType(type::kCrate), x, y, Script::FRONT);
        }
        const std::uint64_t since = game.now();
        // An actor goes back to a pool and can be handed out again, which makes the recycled flag
        // false once more. The changed life number still gives away that the original crate is
        // gone.
        const unsigned life = crate->life();
        game.step(40);
        ASSERT_TRUE(crate->recycled || crate->life() != life) << "the crate is taken";

        int served = 0;
        for (int p = 0; p < 2; ++p) {
            const bool refilled = GameHarness::attr(players[p].ammo).asNumber() == 30;
            const bool grenades = GameHarness::attr(players[p].grenades).asNumber() == 3;
            const bool drew = GameHarness::value(game.gun(p + 1), players[p].holder, "_localcounter") == Value(false);
            const bool rearmed = GameHarness::value(game.fighter(p + 1), "Control", "_create") == Value(true);
            // The refill is the yardstick for each player: the other three effects must have
            // happened with it or not at all. This catches a crate split between the two, for
            // example ammo for one and the weapon for the other.
            EXPECT_EQ(grenades, refilled) << "player " << p + 1;
            EXPECT_EQ(drew, refilled) << "player " << p + 1 << " draws a weapon only with the refill";
            EXPECT_EQ(rearmed, refilled) << "player " << p + 1;
            served += refilled ? 1 : 0;
        }
        EXPECT_EQ(served, 1);
        int popups = 0;
        for (int t : kWeaponPopup) popups += static_cast<int>(game.created(t, since).size());
        EXPECT_EQ(popups, 1) << "one weapon drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(ArenaLevels, LevelScene, ::testing::ValuesIn(kLevels), caseName);

// --- health bars -------------------------------------------------------------------------

class HealthBars : public ::testing::TestWithParam<LevelCase> {};

// The bars are moved by the scene script from the two health attributes, so the test sets those
// directly and looks at the positions one step later.
TEST_P(HealthBars, FollowTheHealthOfBothPlayersEveryStep) {
    const LevelCase& c = GetParam();
    GameHarness game;
    setMode(kTwoPlayerVersus);
    game.startMatch(c.scene, 0, 0);  // no fighters: nobody dies of the health set here
    Actor* bar1 = Script::getActor(c.barP1);
    Actor* bar2 = Script::getActor(c.barP2);
    ASSERT_NE(bar1, nullptr);
    ASSERT_NE(bar2, nullptr);
    const double y1 = bar1->getY(), y2 = bar2->getY();

    // Health is a Value and not a number, so that a row can also stand for an attribute that was
    // never set.
    struct Row {
        Value health;
        double x1, x2;
    };
    // Both columns follow one rule, 7.5 pixels for each point of health with the position rounded
    // up. Bar 1 stands at -106 + 7.5 * health: 1.5 gives -94.75, so -94. Bar 2 mirrors it at 790 -
    // 7.5 * health: 1.5 gives 778.75, so 779. There is no stop at zero, as -1.5 moves the bars on
    // to -117 and 802.
    const Row rows[] = {
        {20, 44, 640},     {0, -106, 790}, {18.75, 35, 650},     {1.5, -94, 779},
        {-1.5, -117, 802}, {10, -31, 715}, {Value(), -106, 790},  // missing: as 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("health " + r.health.toString());
        GameHarness::setAttr("Health", r.health);
        GameHarness::setAttr("Health2", r.health);
        game.step();
        EXPECT_DOUBLE_EQ(bar1->getXExact(), r.x1);
        EXPECT_DOUBLE_EQ(bar2->getXExact(), r.x2);
        EXPECT_DOUBLE_EQ(bar1->getY(), y1) << "only x changes";
        EXPECT_DOUBLE_EQ(bar2->getY(), y2);
    }

    // Switched off, the bars stand still.
    sceneScript(game)->setEnabled(false);
    // The last row left bar 1 at -106, and a health of 20 would take it to 44, so a script that
    // still ran would be noticed.
    GameHarness::setAttr("Health", 20);
    game.step();
    EXPECT_DOUBLE_EQ(bar1->getXExact(), -106);
}

// Leaves out Level6 and Level7, whose bar ids are -1 and could not be looked up as actors. Only
// barP1 is tested, so a row must give both bars or neither.
std::vector<LevelCase> levelsWithBars() {
    std::vector<LevelCase> out;
    for (const auto& c : kLevels)
        if (c.barP1 >= 0) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(ArenaLevels, HealthBars, ::testing::ValuesIn(levelsWithBars()), caseName);

// --- portraits ----------------------------------------------------------------------------

struct PortraitCase {
    const char* name;
    int scene;
    bool moved;
    int atStep;  // the step in whose timers they move; 0: at the start
};

void PrintTo(const PortraitCase& c, std::ostream* os) { *os << c.name; }

class PortraitLayer : public ::testing::TestWithParam<PortraitCase> {};

TEST_P(PortraitLayer, TheCastleLevelsPutThePortraitsOnLayer4) {
    const PortraitCase& c = GetParam();
    GameHarness game;
    setMode(kTwoPlayerVersus);
    // Portraits queued on the back layer, so that a move shows.
    for (double x : {0.0, 788.0})
        Script::createActorInNextScene(Script::getActorType(type::kPortrait1), x, 0, Script::BACK);
    // The queued portraits enter with the scene that starts next, so they have to be created
    // before this call.
    game.startScene(c.scene);
    // The levels that leave the portraits alone have a layer of this name too. For them the check
    // below proves that the script did not move anything, not that there was nowhere to move to.
    Layer* layer4 = game.engine().layerByName("Layer 4");
    ASSERT_NE(layer4, nullptr);
    auto portraits = game.live(type::kPortrait1);
    ASSERT_EQ(portraits.size(), 2u);
    const int back = game.engine().sceneDef()->backLayer;
    // For a step of 5 the portraits must still be on the back layer after 4 steps, and the fifth
    // decides. Level1endless goes through the same five steps without a move, so it would show a
    // timer that runs in the wrong level.
    if (c.atStep > 0) {
        game.step(c.atStep - 1);
        for (Actor* p : portraits) EXPECT_EQ(p->getLayerID(), back) << "not before step " << c.atStep;
        game.step();
    }
    for (Actor* p : portraits) {
        if (c.moved)
            EXPECT_EQ(p->getLayerID(), layer4->id);
        else
            EXPECT_EQ(p->getLayerID(), back);
    }
}

// The three Level5 scenes move the portraits, the endless one only in its fifth step. The other
// rows are the counter-check that the move is tied to that level.
INSTANTIATE_TEST_SUITE_P(Levels, PortraitLayer,
                         ::testing::Values(PortraitCase{"Level5single", scene::kLevel5Single, true, 0},
                                           PortraitCase{"Level5multiplayer", scene::kLevel5Multiplayer, true, 0},
                                           PortraitCase{"Level5endless", scene::kLevel5Endless, true, 5},
                                           PortraitCase{"Level1multiplayer", scene::kLevel1Multiplayer, false, 0},
                                           PortraitCase{"Level1endless", scene::kLevel1Endless, false, 5},
                                           PortraitCase{"Level4single", scene::kLevel4Single, false, 0},
                                           PortraitCase{"Level6", scene::kLevel6, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex::test::levels
