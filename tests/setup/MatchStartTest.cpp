// Starting the match from the selection screens: the lives stored, the level
// scene of the mode reached after the 1.5 s fade-out, the fighters and portraits
// in their places there (player 2 left out in solo endless), the start box and
// the start keys with what keeps them from acting, the values that count when a
// slide is still under way, and the whole road from the main menu to a level.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SelectionGame.h"

namespace tarvex::test {
namespace {

// Type id and position of one actor, compared exactly. The tests read the actors as the level
// loads, so a fighter that has moved even slightly no longer matches its place.
struct Placed {
    int type;
    double x, y;
    bool operator==(const Placed& o) const { return std::tie(type, x, y) == std::tie(o.type, o.x, o.y); }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed; without it a failed comparison would print raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << "type " << p.type << " at (" << p.x << ", " << p.y << ")"; }

// Player 1, player 2 and portrait types of fighter choices 1 to 10.
const int kP1Fighter[] = {type::kFighter1P1, type::kFighter2P1, type::kFighter3P1, type::kFighter4P1,
                          type::kFighter5P1, type::kFighter6P1, type::kFighter7P1, type::kFighter8P1,
                          type::kFighter9P1, type::kFighter10P1};
// Entry i belongs to choice i + 1 in all three tables, so choice 3 is at index 2. Their order has
// to stay the same, and queuedActors counts on ten entries in each.
const int kP2Fighter[] = {type::kFighter1P2, type::kFighter2P2, type::kFighter3P2, type::kFighter4P2,
                          type::kFighter5P2, type::kFighter6P2, type::kFighter7P2, type::kFighter8P2,
                          type::kFighter9P2, type::kFighter10P2};
const int kPortrait[] = {type::kPortrait1, type::kPortrait2, type::kPortrait3, type::kPortrait4, type::kPortrait5,
                         type::kPortrait6, type::kPortrait7, type::kPortrait8, type::kPortrait9, type::kPortrait10};

// The fighters and portraits the running scene did not place itself, in the order
// they were made.
std::vector<Actor*> queuedActors(const Engine& e) {
    // The type set leaves out other actors made while the scene runs, and the id test below leaves
    // out those the scene placed, so a portrait belonging to the level itself is not counted.
    std::set<int> types;
    for (int i = 0; i < 10; ++i) types.insert({kP1Fighter[i], kP2Fighter[i], kPortrait[i]});
    std::vector<Actor*> out;
    for (Actor* a : e.actors())
        if (a->isAlive() && a->getID() == -1 && types.count(a->getType()->ID())) out.push_back(a);
    return out;
}

std::vector<Placed> queuedFightersAndPortraits(const Engine& e) {
    std::vector<Placed> out;
    for (Actor* a : queuedActors(e)) out.push_back({a->getType()->ID(), a->getXExact(), a->getYExact()});
    return out;
}

// Steps through the 1.5 s fade-out that began in the last step, checking that the
// level loads at its end and not before.
void throughTheFadeOut(SelectionGame& game, int level) {
    const Engine& e = game.engine();
    ASSERT_EQ(switchingTo(e), level);
    // A failed ASSERT ends this helper but not the test that called it. The null check has to come
    // before the lines that dereference leave and enter.
    ASSERT_TRUE(e.transition().leave && e.transition().enter);
    EXPECT_EQ(e.transition().leave->kind, Transition::Kind::FadeOut);
    EXPECT_DOUBLE_EQ(e.transition().leave->seconds, 1.5);
    EXPECT_EQ(e.transition().leave->colour, 0x000000u);
    EXPECT_EQ(e.transition().enter->kind, Transition::Kind::FadeIn);
    EXPECT_DOUBLE_EQ(e.transition().enter->seconds, 0.5);
    int selection = e.currentSceneId();
    // One step is 10 ms and the step that began the fade has already counted, so 148 more make
    // 1490 ms and the next completes the 150 steps. Callers must therefore not step between the
    // start and this call.
    game.step(148);
    EXPECT_EQ(e.currentSceneId(), selection) << "1490 ms into the fade-out";
    game.step();
    EXPECT_EQ(e.currentSceneId(), level) << "1500 ms";
}

// "Down" goes from the start row to level, player 1, player 2 (the temper on the one-player
// screen), lives and back to start; "up" goes the other way. Each key list ends on the start row,
// and the comparison covers the order in which the actors were made.
TEST(MatchStart, StoresTheLivesAndStartsTheLevelWithTheChosenFightersInPlace) {
    struct Case {
        const char* what;
        Mode mode;
        std::vector<std::string> keys;  // before the start
        int level;
        std::vector<Placed> queued;  // player 2's may come from the computer's draw
        bool computerPlayer2;
    };
    const Case cases[] = {
        {"two-player versus, fighters 1 and 2", Mode::TwoPlayerVersus, {}, scene::kLevel1Multiplayer,
         {{type::kFighter1P1, 70, 50}, {type::kPortrait1, 0, 0},
          {type::kFighter2P2, 725, 50}, {type::kPortrait2, 788, 0}},
         false},
        {"two-player endless, fighters 1 and 2", Mode::TwoPlayerEndless, {}, scene::kLevel1Endless,
         {{type::kFighter1P1, 70, 50}, {type::kPortrait1, 0, 0},
          {type::kFighter2P2, 725, 50}, {type::kPortrait2, 788, 0}},
         false},
        {"two-player versus, level 2, player 2 on fighter 3", Mode::TwoPlayerVersus,
         {"Down", "right", "Down", "Down", "right", "Down", "Down"}, scene::kLevel2Multiplayer,
         {{type::kFighter1P1, 70, 50}, {type::kPortrait1, 0, 0},
          {type::kFighter3P2, 500, 50}, {type::kPortrait3, 788, 0}},
         false},
        {"two-player endless, both on fighter 2", Mode::TwoPlayerEndless, {"Down", "Down", "right", "up", "up"},
         scene::kLevel1Endless,
         {{type::kFighter2P1, 70, 50}, {type::kPortrait2, 0, 0},
          {type::kFighter2P2, 725, 50}, {type::kPortrait2, 788, 0}},
         false},
        {"solo endless: a portrait 1 in player 2's place", Mode::SoloEndless, {"Down", "Down", "left", "up", "up"},
         scene::kLevel1Endless,
         {{type::kFighter10P1, 70, 50}, {type::kPortrait10, 0, 0}, {type::kPortrait1, 788, 0}},
         false},
        {"versus computer, level 5", Mode::VersusComputer, {"Down", "left", "up"}, scene::kLevel5Single,
         {{type::kFighter1P1, 70, 50}, {type::kPortrait1, 0, 0}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionGame game(c.mode);
        game.taps(c.keys);
        // Row 4 is the start row, where Enter acts. A key list that ends elsewhere stops the test
        // here and not later in the fade.
        ASSERT_EQ(game.number("_select"), 4);
        std::vector<Placed> expected = c.queued;
        if (c.computerPlayer2) {
            // The computer's fighter is read from the controller before the start. The range check
            // protects the table lookups: a draw of 3 reads index 2 and expects x 500, while
            // fighter 2 stands at 725.
            int p2 = static_cast<int>(game.number("_player2"));
            ASSERT_TRUE(p2 >= 1 && p2 <= 10);
            expected.push_back({kP2Fighter[p2 - 1], p2 == 2 ? 725.0 : 500.0, 50});
            expected.push_back({kPortrait[p2 - 1], 788, 0});
        }
        // 9 differs from the expected 3, so the value read after Enter must have been written by
        // the start and cannot be left over.
        GameHarness::setAttr("Lives", 9);
        game.tap("Enter");
        EXPECT_EQ(GameHarness::attr("Lives"), Value(3)) << "written at once";
        throughTheFadeOut(game, c.level);
        EXPECT_EQ(queuedFightersAndPortraits(game.engine()), expected);
        for (Actor* a : queuedActors(game.engine()))
            EXPECT_EQ(a->getLayerID(), game.engine().sceneDef()->frontLayer) << "on the front layer";
        EXPECT_EQ(game.engine().transition().phase, Engine::TransitionState::Phase::Entering);
    }
}

// Without keys the choice stores 3. "up" moves from the start row to the lives row, and each
// "left" there takes one life off, so two of them give 1.
TEST(MatchStart, TheLivesChoiceGivesOneLifeMore) {
    const std::pair<std::vector<std::string>, double> cases[] = {
        {{"up", "left", "left"}, 1}, {{"up", "left"}, 2}, {{}, 3}};
    for (const auto& [keys, lives] : cases) {
        SCOPED_TRACE(lives);
        SelectionGame game(Mode::TwoPlayerVersus);
        game.taps(keys);
        game.holdMouseAt(410, 480);  // the start box works from any row
        EXPECT_EQ(GameHarness::attr("Lives"), Value(lives));
        EXPECT_EQ(switchingTo(game.engine()), scene::kLevel1Multiplayer);
    }
}

// The box is open on all four sides: x must lie between 350 and 475 and y between 450 and 520. Two
// cases sit one pixel inside opposite corners, and four sit on one edge each.
TEST(MatchStart, TheStartBoxLeavesOutItsEdges) {
    struct Case {
        double x, y;
        bool starts;
    };
    const Case cases[] = {
        {351, 451, true}, {474, 519, true}, {410, 480, true},  {350, 480, false},
        {475, 480, false}, {410, 450, false}, {410, 520, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        SelectionGame game(Mode::VersusComputer);
        game.holdMouseAt(c.x, c.y);
        EXPECT_EQ(switchingTo(game.engine()), c.starts ? scene::kLevel1Single : -1);
    }
}

TEST(MatchStart, AClickShorterThanAStepOnTheStartBoxStarts) {
    SelectionGame game(Mode::VersusComputer);
    Input::mouseMove(410, 480);
    Input::mouseButton(true);
    // Both events arrive before the step. The press has to last through that step and the release
    // wait for the next, or a quick click would be missed.
    Input::mouseButton(false);
    game.step();
    EXPECT_EQ(switchingTo(game.engine()), 0) << "the button is down in the first step";
    game.step();
    EXPECT_FALSE(Input::mouseDown()) << "and up in the next";
}

TEST(MatchStart, EnterAndSpaceStartOnlyOnTheStartRowAndNeverWithTheButtonHeld) {
    struct Case {
        const char* what;
        std::vector<std::string> toRow;
        const char* control;
        bool holdButton;
        bool starts;
    };
    const Case cases[] = {
        {"Enter on the start row", {}, "Enter", false, true},
        {"Space on the start row", {}, "Space", false, true},
        {"Enter on the level row", {"Down"}, "Enter", false, false},
        {"Space on the lives row", {"up"}, "Space", false, false},
        {"Enter with the button held elsewhere", {}, "Enter", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionGame game(Mode::TwoPlayerEndless);
        game.taps(c.toRow);
        // The point (20, 20) lies outside the start box, so this press starts nothing itself. The
        // button is still down when the key comes, which is what blocks it.
        if (c.holdButton) game.holdMouseAt(20, 20);
        game.tap(c.control);
        EXPECT_EQ(switchingTo(game.engine()), c.starts ? scene::kLevel1Endless : -1);
    }
}

TEST(MatchStart, AStartBeforeASlidesSwapUsesTheChoiceFromBeforeTheSlide) {
    SelectionGame game(Mode::TwoPlayerVersus);
    game.taps({"Down", "Down"});
    game.tap("right");  // player 1: 1 -> 2 at its swap, 210 ms on
    // The slide began in the tap's step, so the mouse press falls on its step 7, well before the
    // swap on step 22.
    game.step(5);
    game.holdMouseAt(410, 480);
    SelectionGame::letGoOfMouse();
    ASSERT_EQ(switchingTo(game.engine()), scene::kLevel1Multiplayer);
    // These steps bring the slide to step 37, past its swap, and with the 119 below they make the
    // 149 that finish the fade-out. Reading 2 here while fighter 1 appears in the level shows that
    // the start had already settled the fighter.
    game.step(30);
    EXPECT_EQ(game.number("_player1"), 2) << "the swap still runs during the fade-out";
    game.step(119);
    ASSERT_EQ(game.engine().currentSceneId(), scene::kLevel1Multiplayer);
    auto queued = queuedFightersAndPortraits(game.engine());
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued[0], (Placed{type::kFighter1P1, 70, 50})) << "fighter 1, as chosen at the start";
}

TEST(MatchStart, HappensOnceWhateverIsPressedDuringTheFadeOut) {
    SelectionGame game(Mode::TwoPlayerVersus);
    game.tap("Enter");
    // Space comes on step 42 of the fade and the click on step 43. The 120 steps after them pass
    // its end at step 150, and a second start that queued its own actors would raise the count
    // above four.
    game.step(40);
    game.tap("Space");
    game.holdMouseAt(410, 480);
    SelectionGame::letGoOfMouse();
    game.step(120);
    ASSERT_EQ(game.engine().currentSceneId(), scene::kLevel1Multiplayer);
    EXPECT_EQ(queuedFightersAndPortraits(game.engine()).size(), 4u);
}

TEST(MatchStart, FromTheMainMenuEveryModeReachesItsScreenAndStartsLevel2OfItsSet) {
    struct Case {
        const char* mode;
        std::vector<std::string> menuKeys;
        int selection, level;
        bool player2;
    };
    const Case cases[] = {
        {"versus computer", {"Enter", "Down", "Enter"}, scene::kOnePlayerSelection, scene::kLevel2Single, true},
        {"solo endless", {"Enter", "Enter"}, scene::kOnePlayerSelection, scene::kLevel2Endless, false},
        {"two-player versus", {"Down", "Enter", "Down", "Enter"}, scene::kTwoPlayerSelection,
         scene::kLevel2Multiplayer, true},
        {"two-player endless", {"Down", "Enter", "Enter"}, scene::kTwoPlayerSelection, scene::kLevel2Endless, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A plain GameHarness stands in for SelectionGame here, so the mode comes from the menu's
        // own handling of the keys and is not set by the test.
        GameHarness game;
        game.startScene(scene::kMenu);
        auto tap = [&](const std::string& control) {
            game.press(control);
            game.step();
            game.release(control);
            game.run(600);
        };
        for (const auto& k : c.menuKeys) tap(k);
        game.run(600);  // the fade into the selection screen
        ASSERT_EQ(game.engine().currentSceneId(), c.selection);
        ASSERT_FALSE(game.engine().isTransitioning());
        // This goes from the start row to the level row, one level on, and back to start. Enter
        // begins the 1.5 s fade-out, which the 600 ms inside tap and the 1000 ms below outlast by
        // about 100 ms.
        for (const char* k : {"Down", "right", "up", "Enter"}) tap(k);
        game.run(1000);
        EXPECT_EQ(game.engine().currentSceneId(), c.level);
        EXPECT_EQ(GameHarness::attr("Lives"), Value(3));
        EXPECT_TRUE(game.fighter(1)) << "player 1's fighter is there";
        EXPECT_EQ(game.fighter(2) != nullptr, c.player2) << "player 2's, but in solo endless";
    }
}

}  // namespace
}  // namespace tarvex::test
