// The slides of the selection screens: each row's picture in each direction, by
// key and by mouse, step by step (out, the swap with its attribute, the jump, back
// home, the unlock); the level set each match mode writes; the lock between
// slides; holding the mouse on an arrow or a level region; and a picture that
// shows no value of its row.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SelectionGame.h"

namespace tarvex::test {
namespace {

enum class By { Key, Mouse };

struct SlideCase {
    const char* what;
    Mode mode;
    std::vector<std::string> toRow;  // keys that select the row
    By by;
    const char* control;  // By::Key
    double mouseX, mouseY;  // By::Mouse
    int picture;
    const char* from;  // the picture's animation before the slide
    const char* to;
    double homeX, homeY, outX, jumpX;
    int tweenSteps, delaySteps;
    const char* attribute;  // written at the swap
    double before, after;   // its value (a scene id for _nextscene)
};

// A row's picture: the keys that select its row, its home, where it goes out to
// and comes back in from on a slide to the next value (the other way round to
// the previous one), the steps of each move and wait, and the attribute the swap
// writes.
struct Row {
    std::vector<std::string> keysTo;
    int picture;
    double homeX, homeY, nextOutX, nextJumpX;
    int tweenSteps, delaySteps;
    const char* attribute;
};
const Row kPlayer1Row{{"Down", "Down"}, pic::kPlayer1, 194, 330, 294, 94, 20, 21, "_player1"};
const Row kPlayer2Row{{"Down", "Down", "Down"}, pic::kPlayer2, 600, 330, 700, 500, 20, 21, "_player2"};
const Row kLevelRow{{"Down"}, pic::kLevel, 291, 69, 562, 20, 25, 26, "_nextscene"};

enum class Way { Next, Previous };

// What starts the slide: a key on the picture's row, or the mouse at a place on any row.
struct Start {
    By by;
    const char* control;
    double mouseX, mouseY;
};
Start key(const char* control) { return {By::Key, control, 0, 0}; }
Start mouseAt(double x, double y) { return {By::Mouse, nullptr, x, y}; }

SlideCase slide(const char* what, Mode mode, const Row& row, Way way, const Start& start, const char* from,
                const char* to, double before, double after) {
    const bool next = way == Way::Next;
    return {what, mode, start.by == By::Key ? row.keysTo : std::vector<std::string>{}, start.by, start.control,
            start.mouseX, start.mouseY, row.picture, from, to, row.homeX, row.homeY,
            next ? row.nextOutX : row.nextJumpX, next ? row.nextJumpX : row.nextOutX, row.tweenSteps, row.delaySteps,
            row.attribute, before, after};
}

double attributeValue(const SelectionGame& game, const std::string& attribute) {
    return attribute == "_nextscene" ? game.nextScene() : game.number(attribute);
}

TEST(Slides, MoveOutSwapJumpAndComeHomeOnTheirTimetable) {
    constexpr Way N = Way::Next, P = Way::Previous;
    const SlideCase cases[] = {
        slide("player 1 next by key", Mode::TwoPlayerVersus, kPlayer1Row, N, key("right"), "1", "2", 1, 2),
        slide("player 1 next from 10 by key", Mode::VersusComputer, kPlayer1Row, N, key("right"), "10", "1", 1, 1),
        slide("player 1 previous from 1 by key", Mode::SoloEndless, kPlayer1Row, P, key("left"), "1", "10", 1, 10),
        slide("player 1 previous by its arrow box", Mode::TwoPlayerEndless, kPlayer1Row, P, mouseAt(94, 310), "1",
              "10", 1, 10),
        slide("player 1 next by its arrow box, just right of the picture", Mode::VersusComputer, kPlayer1Row, N,
              mouseAt(200, 350), "1", "2", 1, 2),
        slide("player 1 next at the far corner of its arrow box", Mode::TwoPlayerVersus, kPlayer1Row, N,
              mouseAt(344, 390), "1", "2", 1, 2),
        slide("player 2 next by key", Mode::TwoPlayerVersus, kPlayer2Row, N, key("right"), "2", "3", 2, 3),
        slide("player 2 previous from 1 by key", Mode::TwoPlayerEndless, kPlayer2Row, P, key("left"), "1", "10", 2,
              10),
        slide("player 2 previous by its arrow box", Mode::TwoPlayerVersus, kPlayer2Row, P, mouseAt(550, 380), "2",
              "1", 2, 1),
        slide("player 2 next by its arrow box", Mode::TwoPlayerVersus, kPlayer2Row, N, mouseAt(690, 320), "2", "3", 2,
              3),
        slide("level next by key", Mode::TwoPlayerVersus, kLevelRow, N, key("right"), "1", "2", 24, 29),
        slide("level next from 5 by key", Mode::TwoPlayerVersus, kLevelRow, N, key("right"), "5", "1", 24, 24),
        slide("level previous from 1 by key", Mode::TwoPlayerEndless, kLevelRow, P, key("left"), "1", "5", 23, 28),
        slide("level previous by its region", Mode::VersusComputer, kLevelRow, P, mouseAt(225, 110), "1", "5", 0, 6),
        slide("level next by its region", Mode::SoloEndless, kLevelRow, N, mouseAt(608, 210), "3", "4", 23, 31),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionGame game(c.mode);
        game.taps(c.toRow);
        Actor* picture = Script::getActor(c.picture);
        ASSERT_TRUE(picture);
        picture->setAnimation(std::string(c.from));
        ASSERT_EQ(attributeValue(game, c.attribute), c.before);

        // t counts the steps from the one in which the slide starts (t = 1).
        if (c.by == By::Key) {
            game.tap(c.control);
        } else {
            game.holdMouseAt(c.mouseX, c.mouseY);
            SelectionGame::letGoOfMouse();
        }
        EXPECT_TRUE(game.locked());
        const double outStep = (c.outX - c.homeX) / c.tweenSteps, inStep = (c.homeX - c.jumpX) / c.tweenSteps;
        EXPECT_NEAR(picture->getXExact(), c.homeX + outStep, 1e-9) << "t 1: leaving";
        game.step(c.tweenSteps - 1);
        EXPECT_NEAR(picture->getXExact(), c.outX, 1e-9) << "out";
        game.step(c.delaySteps - c.tweenSteps);
        EXPECT_NEAR(picture->getXExact(), c.outX, 1e-9) << "t " << c.delaySteps << ": waits out";
        EXPECT_EQ(picture->getAnimation(), c.from) << "not yet swapped";
        EXPECT_EQ(attributeValue(game, c.attribute), c.before) << "not yet swapped";
        game.step();
        EXPECT_EQ(picture->getAnimation(), c.to) << "swapped";
        EXPECT_EQ(attributeValue(game, c.attribute), c.after) << "swapped";
        EXPECT_NEAR(picture->getXExact(), c.jumpX + inStep, 1e-9) << "jumped, one step on its way home";
        EXPECT_EQ(picture->getYExact(), c.homeY);
        game.step(c.tweenSteps - 1);
        EXPECT_NEAR(picture->getXExact(), c.homeX, 1e-9) << "home";
        game.step(c.delaySteps - c.tweenSteps);
        EXPECT_TRUE(game.locked()) << "t " << 2 * c.delaySteps << ": still locked";
        game.step();
        EXPECT_FALSE(game.locked()) << "t " << 2 * c.delaySteps + 1 << ": unlocked";
        EXPECT_EQ(picture->getYExact(), c.homeY);
    }
}

TEST(Slides, EachModeWritesItsOwnLevelSetByKeysAndByTheRegions) {
    struct Case {
        Mode mode;
        int scenes[5];  // levels 1 to 5
    };
    const Case cases[] = {
        {Mode::VersusComputer,
         {scene::kLevel1Single, scene::kLevel2Single, scene::kLevel3Single, scene::kLevel4Single,
          scene::kLevel5Single}},
        {Mode::TwoPlayerVersus,
         {scene::kLevel1Multiplayer, scene::kLevel2Multiplayer, scene::kLevel3Multiplayer, scene::kLevel4Multiplayer,
          scene::kLevel5Multiplayer}},
        {Mode::SoloEndless,
         {scene::kLevel1Endless, scene::kLevel2Endless, scene::kLevel3Endless, scene::kLevel4Endless,
          scene::kLevel5Endless}},
        {Mode::TwoPlayerEndless,
         {scene::kLevel1Endless, scene::kLevel2Endless, scene::kLevel3Endless, scene::kLevel4Endless,
          scene::kLevel5Endless}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(flagsOf(c.mode).name);
        {
            SelectionGame game(c.mode);
            game.taps({"Down"});
            std::vector<int> seen;
            for (int i = 0; i < 5; ++i) {
                game.tap("right");
                game.run(600);
                seen.push_back(game.nextScene());
            }
            EXPECT_EQ(seen, (std::vector<int>{c.scenes[1], c.scenes[2], c.scenes[3], c.scenes[4], c.scenes[0]}));
            game.tap("left");
            game.run(600);
            EXPECT_EQ(game.nextScene(), c.scenes[4]);
            EXPECT_EQ(animationOf(pic::kLevel), "5");
        }
        {
            SelectionGame game(c.mode);  // on the start row: the regions work from any row
            game.holdMouseAt(570, 150);
            SelectionGame::letGoOfMouse();
            game.run(600);
            EXPECT_EQ(game.nextScene(), c.scenes[1]) << "the right region";
            game.holdMouseAt(240, 150);
            SelectionGame::letGoOfMouse();
            game.run(600);
            EXPECT_EQ(game.nextScene(), c.scenes[0]) << "the left region";
        }
    }
}

TEST(Slides, TheLeftRegionsColumnIsOnlyTheLeftRegion) {
    SelectionGame game(Mode::TwoPlayerVersus);
    game.holdMouseAt(250, 230);  // below the left region, in its column
    SelectionGame::letGoOfMouse();
    EXPECT_FALSE(game.locked());
    game.holdMouseAt(559, 105);  // above the right region
    SelectionGame::letGoOfMouse();
    EXPECT_FALSE(game.locked());
    game.run(600);
    EXPECT_EQ(animationOf(pic::kLevel), "1");
}

TEST(Slides, AnInputDuringASlideIsDroppedAndOneAfterTheUnlockCounts) {
    SelectionGame game(Mode::TwoPlayerVersus);
    game.taps({"Down", "Down"});
    game.tap("right");  // player 1: 1 -> 2, unlocks at t 43
    game.tap("Down");   // player 2's row
    game.step(20);
    game.tap("right");  // while locked: nothing
    game.holdMouseAt(700, 350);  // player 2's next box, while locked: nothing
    SelectionGame::letGoOfMouse();
    game.step(18);  // t 42
    EXPECT_TRUE(game.locked());
    EXPECT_EQ(Script::getActor(pic::kPlayer2)->getXExact(), 600) << "player 2's picture stays home";
    game.step();
    EXPECT_FALSE(game.locked());
    game.tap("right");
    EXPECT_TRUE(game.locked());
    game.run(500);
    EXPECT_EQ(animationOf(pic::kPlayer1), "2");
    EXPECT_EQ(animationOf(pic::kPlayer2), "3");
    EXPECT_EQ(game.number("_player2"), 3);
}

TEST(Slides, HoldingTheButtonOnAnArrowSlidesAgainEachTimeTheLockClears) {
    struct Case {
        const char* what;
        double x, y;
        int picture;
        int slideSteps;  // from one start to the next: two delays
        std::vector<std::string> shown;  // after each of three swaps
    };
    const Case cases[] = {
        {"player 1's next box", 300, 350, pic::kPlayer1, 42, {"2", "3", "4"}},
        {"player 2's previous box", 520, 350, pic::kPlayer2, 42, {"1", "10", "9"}},
        {"the left level region", 250, 150, pic::kLevel, 52, {"5", "4", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionGame game(Mode::TwoPlayerVersus);
        game.holdMouseAt(c.x, c.y);
        std::vector<std::string> shown;
        for (int i = 0; i < 3; ++i) {
            game.step(c.slideSteps / 2);  // the swap of this slide
            shown.push_back(animationOf(c.picture));
            if (i < 2) game.step(c.slideSteps / 2);  // the next starts in the step of the unlock
        }
        EXPECT_EQ(shown, c.shown);
        SelectionGame::letGoOfMouse();
        game.run(1000);
        EXPECT_EQ(animationOf(c.picture), c.shown.back()) << "the slides stop with the button";
    }
}

TEST(Slides, APictureShowingNoValueOfItsRowStartsNoSlideAndLeavesNoLock) {
    SelectionGame game(Mode::TwoPlayerVersus);
    game.taps({"Down"});
    Actor* level = Script::getActor(pic::kLevel);
    level->setAnimation(std::string("spare5"));
    ASSERT_EQ(level->getAnimation(), "spare5");
    game.tap("right");
    EXPECT_FALSE(game.locked());
    game.run(600);
    EXPECT_EQ(level->getAnimation(), "spare5");
    EXPECT_EQ(level->getXExact(), 291);
    EXPECT_EQ(game.nextScene(), scene::kLevel1Multiplayer);

    level->setAnimation(std::string("3"));
    game.tap("right");
    game.run(600);
    EXPECT_EQ(level->getAnimation(), "4") << "the next slide starts";
    EXPECT_EQ(game.nextScene(), scene::kLevel4Multiplayer);
}

}  // namespace
}  // namespace tarvex::test
