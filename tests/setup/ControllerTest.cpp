// The selection controller on both real selection screens: what it opens with in
// each match mode, the row cycle, the lives row by keys and by clicks on the lives
// indicator with their locks, the keys that do nothing, and the row highlight.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SelectionGame.h"

namespace tarvex::test {
namespace {

// Plays the selection screens through SelectionGame, which opens one for a match mode and passes
// on key taps, clicks and steps. The tests read the outcome from the scene's values, such as
// _select for the row and _lives for the lives, and from the animations, the indicator's frame and
// the recorded drawing. Timing is counted in steps of 10 ms, so 20 steps make the 200 ms lives
// lock and 50 the 500 ms click lock. Row numbers do not follow the order of walking: the start row
// is 4 and the lives row is 5.
TEST(SelectionController, OpensOnTheStartRowWithTwoLivesAndLevelOneOfTheModesLevelSet) {
    struct Case {
        Mode mode;
        double player2;  // -1: the computer's random choice
        int nextScene;
    };
    // Both endless modes open on the same level set although they differ in the second player, who
    // is fighter 2 with two players and 0 when playing alone.
    const Case cases[] = {
        {Mode::TwoPlayerVersus, 2, scene::kLevel1Multiplayer},
        {Mode::TwoPlayerEndless, 2, scene::kLevel1Endless},
        {Mode::VersusComputer, -1, scene::kLevel1Single},
        {Mode::SoloEndless, 0, scene::kLevel1Endless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(flagsOf(c.mode).name);
        SelectionGame game(c.mode);
        ASSERT_TRUE(game.controller());
        EXPECT_EQ(game.engine().currentSceneId(), flagsOf(c.mode).scene);
        EXPECT_EQ(game.number("_select"), 4);
        EXPECT_EQ(game.number("_lives"), 2);
        EXPECT_FALSE(game.locked());
        EXPECT_EQ(game.number("_player1"), 1);
        // The computer's fighter is drawn at random, so only its range can be checked here.
        if (c.player2 < 0) {
            EXPECT_GE(game.number("_player2"), 1);
            EXPECT_LE(game.number("_player2"), 10);
        } else {
            EXPECT_EQ(game.number("_player2"), c.player2);
        }
        EXPECT_EQ(game.nextScene(), c.nextScene);
        EXPECT_EQ(animationOf(pic::kLevel), "1");
        EXPECT_EQ(animationOf(pic::kPlayer1), "1");
        if (flagsOf(c.mode).scene == scene::kTwoPlayerSelection) {
            EXPECT_EQ(animationOf(pic::kPlayer2), "2");
        }

        Actor* indicator = game.get("_lifeindicator").asActor();
        ASSERT_TRUE(indicator);
        EXPECT_EQ(indicator->getType()->ID(), type::kLivesCounterP2);
        EXPECT_EQ(indicator->getX(), 389);
        EXPECT_EQ(indicator->getY(), 395);
        EXPECT_EQ(indicator->getLayerID(), 3) << "the front layer";
        EXPECT_EQ(game.live(type::kLivesCounterP2).size(), 1u);
        game.step();
        // The indicator's frame number equals the lives, and it is set in a step, which is why one
        // runs first.
        EXPECT_EQ(indicator->getCurrentFrame(), 2);
    }
}

TEST(SelectionController, DrawsTheComputerOpponentsFighterFromOneToTenBothIncluded) {
    std::set<double> seen;
    // The seeds are fixed, so the same 40 games are played in each run and the result does not
    // vary.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SelectionGame game(Mode::VersusComputer, seed);
        double p2 = game.number("_player2");
        // The comparison with the cast value rejects fractions: 3.5 would become 3 and differ.
        EXPECT_TRUE(p2 >= 1 && p2 <= 10 && p2 == static_cast<int>(p2)) << p2;
        seen.insert(p2);
    }
    EXPECT_TRUE(seen.count(1) && seen.count(10)) << "both ends are drawn";
    EXPECT_GE(seen.size(), 8u);
}

TEST(SelectionController, DownAndUpWalkTheSameRowCycleInEveryMode) {
    for (Mode mode : kAllModes) {
        SCOPED_TRACE(flagsOf(mode).name);
        SelectionGame game(mode);
        std::vector<double> down, up;
        // Five presses go once round the five rows and end on row 4 again, so the upward walk
        // starts from the same place and gives the reverse order.
        for (int i = 0; i < 5; ++i) {
            game.tap("Down");
            game.step();
            down.push_back(game.number("_select"));
        }
        for (int i = 0; i < 5; ++i) {
            game.tap("up");
            game.step();
            up.push_back(game.number("_select"));
        }
        EXPECT_EQ(down, (std::vector<double>{1, 2, 3, 5, 4}));
        EXPECT_EQ(up, (std::vector<double>{5, 3, 2, 1, 4}));
    }
}

TEST(SelectionController, RowKeysActAtOnceWhileASlideRuns) {
    SelectionGame game(Mode::TwoPlayerVersus);
    // From row 4 the first press leads to row 1 and the second to row 2.
    game.taps({"Down", "Down"});  // player 1's fighter row
    game.tap("right");
    ASSERT_TRUE(game.locked());
    game.tap("up");
    EXPECT_EQ(game.number("_select"), 1) << "the row changes while the lock is set";
    game.run(500);
    // The slide was started on row 2. Had it followed the selection to row 1, the level's picture
    // would have changed instead.
    EXPECT_EQ(animationOf(pic::kPlayer1), "2") << "the slide finishes on its own row";
    EXPECT_EQ(animationOf(pic::kLevel), "1");
    EXPECT_FALSE(game.locked());
}

TEST(SelectionController, LeftAndRightStepTheLivesRound) {
    struct Case {
        const char* control;
        std::vector<double> lives;  // after each of three presses
    };
    // The lives go round through 0, 1 and 2. Starting at 2, right wraps to 0 at once, while left
    // counts down and wraps from 0 back to 2.
    const Case cases[] = {{"right", {0, 1, 2}}, {"left", {1, 0, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        SelectionGame game(Mode::TwoPlayerVersus);
        game.taps({"up"});  // the lives row
        ASSERT_EQ(game.number("_select"), 5);
        Actor* indicator = game.get("_lifeindicator").asActor();
        for (double expected : c.lives) {
            game.tap(c.control);
            EXPECT_EQ(game.number("_lives"), expected);
            EXPECT_TRUE(game.locked()) << "a lives key takes the slide lock";
            game.step();
            EXPECT_EQ(indicator->getCurrentFrame(), expected) << "the indicator shows it from the next step";
            // Waits until the lock has run out, since the next press would otherwise be lost.
            game.run(200);
            EXPECT_FALSE(game.locked());
        }
    }
}

TEST(SelectionController, ALivesKeyWithin200msOfTheLastIsLost) {
    struct Case {
        int stepsBetween;  // from the first press to the second
        double lives;      // after the second
    };
    // The first press takes the lives from 2 to 0. A second one 19 steps later, at 190 ms, is
    // ignored; at 20 steps the lock is over and it gives 1.
    const Case cases[] = {{19, 0}, {20, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsBetween);
        SelectionGame game(Mode::TwoPlayerEndless);
        game.taps({"up"});
        game.tap("right");
        // One step fewer, because the second tap takes the last step itself.
        game.step(c.stepsBetween - 1);
        game.tap("right");
        EXPECT_EQ(game.number("_lives"), c.lives);
    }
}

TEST(SelectionController, ALivesValueOutsideTheRowStaysButTheKeyStillLocksFor200ms) {
    SelectionGame game(Mode::VersusComputer);
    game.taps({"up"});
    // Set only once the lives row is selected, so that the key press is the first thing to meet
    // the value 7.
    Script::setValueForScene("Sceneselect", "_lives", 7);
    game.tap("right");
    EXPECT_EQ(game.number("_lives"), 7);
    EXPECT_TRUE(game.locked());
    // 190 ms after the press; the single step below completes the 200.
    game.step(19);
    EXPECT_TRUE(game.locked());
    game.step();
    EXPECT_FALSE(game.locked()) << "200 ms after the press";
}

TEST(SelectionController, ClicksOnTheLivesIndicatorStepTheLivesDownAndSelectTheLivesRow) {
    SelectionGame game(Mode::SoloEndless);
    Actor* indicator = game.get("_lifeindicator").asActor();
    ASSERT_TRUE(indicator);
    std::vector<double> lives;
    for (int i = 0; i < 3; ++i) {
        clickOn(game, indicator);
        lives.push_back(game.number("_lives"));
        // The first click also moves the selection from the start row to row 5; the later ones
        // find it there.
        if (i == 0) {
            EXPECT_EQ(game.number("_select"), 5);
        }
        // Longer than the 500 ms click lock, so that the next click counts.
        game.run(600);
    }
    EXPECT_EQ(lives, (std::vector<double>{1, 0, 2}));
}

TEST(SelectionController, HoldingTheButtonOnTheLivesIndicatorStepsEvery500ms) {
    SelectionGame game(Mode::TwoPlayerVersus);
    Actor* indicator = game.get("_lifeindicator").asActor();
    // A point inside the indicator, measured from its top left corner. The press counts at once
    // and takes the lives from 2 to 1.
    game.holdMouseAt(indicator->getX() + 18, indicator->getY() + 5);
    EXPECT_EQ(game.number("_lives"), 1);
    EXPECT_TRUE(game.get("_pressed").isTrue());
    game.step(49);
    EXPECT_EQ(game.number("_lives"), 1) << "the click lock holds for 500 ms";
    game.step();
    EXPECT_EQ(game.number("_lives"), 0);
    // Another 500 ms with the button still down: the lives wrap from 0 to 2.
    game.step(50);
    EXPECT_EQ(game.number("_lives"), 2);
    SelectionGame::letGoOfMouse();
    // Well past another click lock, so a further step of the lives would have shown by now.
    game.run(600);
    EXPECT_EQ(game.number("_lives"), 2);
    EXPECT_FALSE(game.get("_pressed").isTrue());
}

TEST(SelectionController, TheLivesClickIgnoresTheSlideLock) {
    SelectionGame game(Mode::TwoPlayerVersus);
    // One press from the start row leads to row 1, where right starts a level slide and with it
    // the slide lock.
    game.taps({"Down"});
    game.tap("right");  // a level slide
    ASSERT_TRUE(game.locked());
    Actor* indicator = game.get("_lifeindicator").asActor();
    clickOn(game, indicator);
    // A lives key would be lost while this lock is set, but the click is held back only by its own
    // lock.
    EXPECT_EQ(game.number("_lives"), 1);
    EXPECT_EQ(game.number("_select"), 5);
}

TEST(SelectionController, LeftAndRightDoNothingOnTheStartRowNorOnTheOnePlayerTemperRow) {
    for (Mode mode : {Mode::VersusComputer, Mode::SoloEndless}) {
        SCOPED_TRACE(flagsOf(mode).name);
        SelectionGame game(mode);
        // Remembered rather than written out, because it is a random fighter in one of the modes
        // and 0 in the other.
        double p2 = game.number("_player2");
        game.tap("right");  // start row
        EXPECT_FALSE(game.locked());
        game.step();
        // Rows 1, 2 and 3 in turn, starting from row 4.
        game.taps({"Down", "Down", "Down"});
        ASSERT_EQ(game.number("_select"), 3);
        game.tap("right");
        EXPECT_FALSE(game.locked()) << "no lock is taken on the temper row";
        // Gives a slide time to finish, so that one started without the lock would still be
        // noticed in the checks below.
        game.run(600);
        EXPECT_EQ(game.number("_player2"), p2);
        EXPECT_EQ(animationOf(pic::kPlayer1), "1");
    }
}

TEST(SelectionController, OutlinesTheSelectedRowAndAlwaysLabelsTheLives) {
    struct Row {
        double select;
        DrawCommand::Kind kind;
        std::vector<double> geometry;  // x, y, w, h or the polygon's corners
    };
    // Listed in the order in which Down visits them from the start row, since each round of the
    // loop presses it once. Changing the order here breaks the check of the row number.
    const Row rows[] = {
        {1, DrawCommand::Kind::Rect, {280, 55, 273, 200}},
        {2, DrawCommand::Kind::Rect, {154, 303, 120, 90}},
        {3, DrawCommand::Kind::Rect, {557, 303, 120, 90}},
        {5, DrawCommand::Kind::Rect, {381, 390, 58, 30}},
        {4, DrawCommand::Kind::Polygon, {350, 480, 410, 435, 470, 480, 410, 520}},
    };
    for (Mode mode : {Mode::TwoPlayerVersus, Mode::SoloEndless}) {
        SCOPED_TRACE(flagsOf(mode).name);
        SelectionGame game(mode);
        for (const auto& row : rows) {
            game.tap("Down");
            game.step();
            ASSERT_EQ(game.number("_select"), row.select);
            // The order of the commands matters: the outline is drawn first and the label second.
            auto commands = game.drawing();
            ASSERT_GE(commands.size(), 2u);
            const DrawCommand& outline = commands[0];
            EXPECT_EQ(outline.kind, row.kind) << "row " << row.select;
            std::vector<double> geometry;
            if (outline.kind == DrawCommand::Kind::Rect) {
                geometry = {outline.x, outline.y, outline.width, outline.height};
            } else {
                // Puts the corners into one flat list, so that four points become eight numbers in
                // the form the table uses.
                for (auto [x, y] : outline.points) geometry.insert(geometry.end(), {x, y});
            }
            EXPECT_EQ(geometry, row.geometry) << "row " << row.select;
            EXPECT_EQ(outline.colour, 0x99FFFFu);
            EXPECT_DOUBLE_EQ(outline.alpha, 0.5);
            EXPECT_DOUBLE_EQ(outline.strokeSize, 5);
            const DrawCommand& label = commands[1];
            EXPECT_EQ(label.kind, DrawCommand::Kind::Text);
            EXPECT_EQ(label.text, "lives");
            EXPECT_EQ(label.x, 384);
            EXPECT_EQ(label.y, 405);
            EXPECT_DOUBLE_EQ(label.alpha, 0.5);
            ASSERT_TRUE(label.font);
            EXPECT_EQ(label.font->id, font::kTitle);
        }
        // No row has the number 0. The outline is then left out and the label moves up to become
        // the first command.
        Script::setValueForScene("Sceneselect", "_select", 0);
        auto commands = game.drawing();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Text) << "no outline for a row that does not exist";
        EXPECT_EQ(commands[0].text, "lives");
    }
}

}  // namespace
}  // namespace tarvex::test
