// The front door: the splash reads the saved record (keeping the two volumes in
// range) and moves on after 2 s of game time; the start screen goes to the menu
// on a key or mouse release, outside its fades.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../game/GameHarness.h"
#include "MenuTestSupport.h"
#include "WiredGame.h"

namespace tarvex::test {
namespace {

using Entries = std::vector<std::pair<std::string, Value>>;

// Follows the way from the splash to the menu, with saved records written through the game's own
// store or, for a damaged one, straight to the file. The splash puts a record's values into the
// game attributes as its scene starts, so these can be checked before any step; the move to the
// start screen takes 200 steps of 10 ms. The start screen then waits for a release, which counts
// only outside its fades, and tests that go on from there let the fade-in end first. The splash
// tests use a WiredGame because they need save storage; the start screen tests do with a
// GameHarness.
TEST(Splash, PutsTheRecordBackAndMovesOnToTheStartScreenAfterTwoSeconds) {
    TempDir folder;
    WiredGame game(folder.path());
    std::string error;
    ASSERT_TRUE(game.store().save("mySave",
                                  {{"volume", Value(3)}, {"sfx", Value(8)}, {"Lives", Value(1)}, {"1player", Value(true)}},
                                  error))
        << error;

    game.startScene(scene::kSplash);
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(3));
    EXPECT_EQ(Engine::getGameAttribute("sfx"), Value(8));
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(1));
    EXPECT_EQ(Engine::getGameAttribute("Health"), Value(20)) << "not in the record: the data's default";

    tap(game, "Enter");  // the splash reads no input
    Input::mouseButton(true);
    game.step();
    Input::mouseButton(false);
    // Runs up to step 199 however many the input above took, so the next single step is the one
    // that completes the 2 s.
    game.step(static_cast<int>(199 - game.engine().stepCount()));
    EXPECT_FALSE(game.engine().isTransitioning()) << "after 1.99 s";
    game.step();
    ASSERT_EQ(switchingTo(game.engine()), scene::kStart) << "after 2 s";
    EXPECT_DOUBLE_EQ(game.engine().transition().leave->seconds, 0.2);
    EXPECT_DOUBLE_EQ(game.engine().transition().enter->seconds, 0.2);

    // The start screen ignores releases while it fades in, so the tap on Space must wait for the
    // end of the fade.
    settle(game);
    ASSERT_EQ(game.engine().currentSceneId(), scene::kStart);
    tap(game, "Space");
    untilScene(game, scene::kMenu);
    ASSERT_EQ(game.engine().currentSceneId(), scene::kMenu);
    EXPECT_DOUBLE_EQ(game.engine().channels()[channel::kMusic].volume, 0.3);
    for (int ch : channel::kEffects) EXPECT_DOUBLE_EQ(game.engine().channels()[ch].volume, 0.8) << ch;
    // The record had put this at true, so the false can only come from the menu.
    EXPECT_TRUE(Engine::getGameAttribute("1player").isFalse()) << "the menu resets the match mode";
}

TEST(Splash, WithoutARecordOrWithAnUnreadableOneKeepsTheDefaultsAndMovesOnAllTheSame) {
    for (bool corrupt : {false, true}) {
        TempDir folder;
        if (corrupt) writeText(folder / "mySave.sol", "not a record\n");
        WiredGame game(folder.path());
        game.startScene(scene::kSplash);
        EXPECT_EQ(Engine::getGameAttribute("volume"), Value(7)) << corrupt;
        EXPECT_EQ(Engine::getGameAttribute("sfx"), Value(7)) << corrupt;
        // A missing record is the normal first start and is not logged; only one that exists and
        // cannot be read is reported.
        EXPECT_EQ(logHas(game.log(), "Could not read the record \"mySave\""), corrupt);
        game.step(200);
        EXPECT_EQ(switchingTo(game.engine()), scene::kStart) << corrupt;
    }
}

// A value in the record, what the attribute holds after the splash, and whether the log mentions
// it. In the table the warning goes with every value that had to be changed.
struct VolumeCase {
    Value saved;
    Value loaded;
    bool warned;
};

// A record may hold any number or boolean under the two names; the front end
// uses only whole steps of 0 to 10, and the game data's default (7) for a value
// that is no number.
TEST(Splash, KeepsTheSavedVolumesInWholeStepsOfZeroToTen) {
    // Numbers are rounded to the nearest step and held within 0 to 10: 3.4 gives 3, 6.5 gives 7,
    // 14 gives 10 and -0.2 gives 0. Booleans are not read as 1 or 0 but replaced by the default,
    // so even false gives 7. The 1e300 is far beyond any integer type and still has to end at 10.
    const VolumeCase cases[] = {
        {Value(0), Value(0), false},      {Value(10), Value(10), false}, {Value(4), Value(4), false},
        {Value(14), Value(10), true},     {Value(-3), Value(0), true},   {Value(1e300), Value(10), true},
        {Value(3.4), Value(3), true},     {Value(6.5), Value(7), true},  {Value(-0.2), Value(0), true},
        {Value(true), Value(7), true},    {Value(false), Value(7), true},
    };
    // Each record holds just one of the two names, so the warning looked for must come from that
    // value.
    for (const char* name : {"volume", "sfx"}) {
        for (const auto& c : cases) {
            TempDir folder;
            WiredGame game(folder.path());
            std::string error;
            ASSERT_TRUE(game.store().save("mySave", {{name, c.saved}}, error)) << error;
            game.startScene(scene::kSplash);
            std::string what = std::string(name) + " " + c.saved.toString();
            EXPECT_EQ(Engine::getGameAttribute(name), c.loaded) << what;
            EXPECT_EQ(logHas(game.log(), std::string("the saved \"") + name + "\""), c.warned) << what;
        }
    }
}

TEST(Splash, AVolumeBroughtIntoRangeKeepsTheOptionsSliderOnItsTrack) {
    TempDir folder;
    WiredGame game(folder.path());
    std::string error;
    ASSERT_TRUE(game.store().save("mySave", {{"volume", Value(25)}, {"sfx", Value(-4)}}, error)) << error;
    game.startScene(scene::kSplash);
    // The attributes outlive the change of scene, so the options screen can be started straight
    // after the splash.
    game.startScene(scene::kOptions);
    // 25 becomes 10, which puts the music knob at 382 + 100 = 482, the right end; -4 becomes 0,
    // which puts the effects knob at 382. Unbounded, 25 would have placed it at 632.
    EXPECT_EQ(Script::getActor(5)->getX(), 482);
    EXPECT_EQ(Script::getActor(4)->getX(), 382);
    game.step();
    EXPECT_DOUBLE_EQ(game.engine().channels()[channel::kMusic].volume, 1.0);
    EXPECT_DOUBLE_EQ(game.engine().channels()[channel::kPlayer1Shots].volume, 0.0);
}

// --- the start screen --------------------------------------------------------------------

struct ReleaseCase {
    const char* what;
    // A plain function pointer is enough, since Input is reached through static calls and the
    // lambdas capture nothing.
    void (*act)();
    bool leaves;
};

TEST(StartScreen, AKeyOrMouseReleaseGoesToTheMenuAndAGamepadButtonDoesNot) {
    const ReleaseCase cases[] = {
        {"a control's key", [] { Input::keyUp(13); }, true},
        {"a key no control names", [] { Input::keyUp(113); }, true},
        {"the mouse, away from every actor", [] { Input::mouseButton(false); }, true},
        {"a gamepad button bound to Enter", [] { Input::padButton(0, 14, false); }, false},
    };
    for (const auto& c : cases) {
        GameHarness game;
        Input::enableJoystick();
        // Bound here so that the last case has a button that stands for Enter: its release still
        // does not count, although the release of a key does.
        Input::mapJoystickButton("0, 14", Value("Enter"));
        game.startScene(scene::kStart);
        // Every input of the table is held in each case and then a single one is let go, so the
        // outcome belongs to that release alone. The 30 steps before it show that holding does
        // nothing.
        Input::keyDown(13);
        Input::keyDown(113);
        Input::mouseMove(3, 3);
        Input::mouseButton(true);
        Input::padButton(0, 14, true);
        game.step(30);
        EXPECT_EQ(switchingTo(game.engine()), -1) << c.what << ": held down";
        c.act();
        game.step();
        EXPECT_EQ(switchingTo(game.engine()), c.leaves ? scene::kMenu : -1) << c.what;
        if (c.leaves) {
            EXPECT_DOUBLE_EQ(game.engine().transition().leave->seconds, 0.2);
            EXPECT_DOUBLE_EQ(game.engine().transition().enter->seconds, 0.2);
        }
    }
}

TEST(StartScreen, ReleasesDuringItsFadesCountForNothing) {
    GameHarness game;
    game.startScene(scene::kSplash);
    // Two keys are needed because each can be released only once: one during the fade-in, the
    // other after it.
    game.press("Enter");  // both held from the splash on
    game.press("left");
    untilScene(game, scene::kStart);
    game.step(5);
    ASSERT_TRUE(game.engine().isTransitioning());
    game.release("Enter");  // during the start screen's fade-in
    game.step();
    // Letting the fade-in finish shows that the early release is dropped and not kept for later.
    settle(game);
    EXPECT_EQ(game.engine().currentSceneId(), scene::kStart);
    EXPECT_EQ(switchingTo(game.engine()), -1);

    game.release("left");  // once the fade-in is over
    game.step();
    ASSERT_EQ(switchingTo(game.engine()), scene::kMenu);
    game.step(5);
    // Noted so that a restart can be told from a fade that goes on: two steps later the time must
    // be exactly 20 ms more, whereas a new fade would have begun again from 0.
    double elapsed = game.engine().transition().elapsedMs;
    Input::mouseButton(true);
    game.step();
    Input::mouseButton(false);  // a second release during the fade to the menu
    game.step();
    EXPECT_EQ(switchingTo(game.engine()), scene::kMenu);
    EXPECT_DOUBLE_EQ(game.engine().transition().elapsedMs, elapsed + 20) << "the same fade goes on";
}

}  // namespace
}  // namespace tarvex::test
