// The main menu on the real scene 8: its start, the highlight ring and the
// sub-menus by keyboard and gamepad, the choices and where they lead, and the
// mouse with its click lock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "MenuTestSupport.h"

namespace tarvex::test {
namespace {

// Runs each case against a whole game: a test sets the attributes, starts the menu scene, feeds it
// taps or clicks, and compares one line of text from state() or the scene a switch leads to. The
// tests share no state, since each gets its own harness, and table tests renew theirs through
// fresh() before every case. The attributes must be set before the scene starts, because the menu
// reads the volumes and resets the match mode at its start. After that, input counts only as the
// harness steps, 10 ms of game time a step.
class MainMenu : public ::testing::Test {
protected:
    std::unique_ptr<GameHarness> harness = std::make_unique<GameHarness>();

    // A new game for the next case of a table (the old one goes first: one engine at a time).
    void fresh() {
        // Assigning the new harness directly would build it while the old one is still alive, so
        // the pointer is emptied first.
        harness.reset();
        harness = std::make_unique<GameHarness>();
    }
    GameHarness& g() { return *harness; }

    // The attributes go in before the scene starts, because the menu turns them into channel
    // volumes at that point: 7 and 3 become 0.7 and 0.3.
    void start(const Value& volume = 7, const Value& sfx = 3) {
        GameHarness::setAttr("volume", volume);
        GameHarness::setAttr("sfx", sfx);
        g().startScene(scene::kMenu);
    }

    // "<_select> | <actor>:<animation> ..." for every entry actor that is drawn.
    std::string state() {
        // Showing only drawn actors makes the text tell which list is open: the main list draws 3
        // to 7 and 10, a sub-menu 8 to 10. Highlighted entries carry an "s" in front of their
        // animation, except actor 10, which goes from "Exit" to "Exits". The selection is read
        // apart from the animations, so a test can see the two disagree.
        Script* menu = sceneScript(g().engine());
        std::string s = menu ? menu->getAttribute("_select").toString() : "<no script>";
        s += " |";
        for (int id = 3; id <= 10; ++id) {
            Actor* a = Script::getActor(id);
            if (a && a->isDrawingEnabled()) s += " " + std::to_string(id) + ":" + a->getAnimation();
        }
        return s;
    }
    bool clicked() { return sceneScript(g().engine())->getAttribute("_Clicked").isTrue(); }
    void keys(const std::vector<std::string>& controls) {
        for (const auto& c : controls) tap(g(), c);
    }
    // A case of a table: a fresh menu with the keys tapped; returns them, for the messages.
    std::string freshMenuAfter(const std::vector<std::string>& controls) {
        fresh();
        start();
        keys(controls);
        std::string what;
        for (const auto& k : controls) what += k + " ";
        return what;
    }
};

// Selections 1 to 5 stand for actors 3 to 7, and 0 stands for Exit on actor 10.
const std::string kMainList = "1 | 3:s1 4:2 5:3 6:4 7:8 10:Exit";

TEST_F(MainMenu, StartsOnTheFirstEntryWithMusicVolumesAndAFreshMatchMode) {
    GameHarness::setAttr("1player", true);
    GameHarness::setAttr("Versusmode", true);
    // The counters start at 5 and the two flags at true, so that the zeros and falses checked
    // below can only come from the menu's own start.
    for (const char* counter : {"Hordecount1", "Hordecount2", "Player1Score", "Player2Score"})
        GameHarness::setAttr(counter, 5);
    // Button 6 is among those the menu binds, so this entry has to be replaced by "Down" and not
    // merely left beside the new ones.
    Input::mapJoystickButton("0, 6", Value("left"));  // as a match might have left it
    start(7, 3);

    EXPECT_EQ(state(), kMainList);
    EXPECT_FALSE(clicked());
    EXPECT_TRUE(GameHarness::attr("1player").isFalse());
    EXPECT_TRUE(GameHarness::attr("Versusmode").isFalse());
    for (const char* counter : {"Hordecount1", "Hordecount2", "Player1Score", "Player2Score"})
        EXPECT_EQ(GameHarness::attr(counter), Value(0)) << counter;

    const auto& music = g().engine().channels()[channel::kMusic];
    EXPECT_EQ(music.sound, sound::kMenuMusic);
    EXPECT_TRUE(music.loop && music.playing);
    EXPECT_DOUBLE_EQ(music.volume, 0.7);
    for (int ch : channel::kEffects) EXPECT_DOUBLE_EQ(g().engine().channels()[ch].volume, 0.3) << "channel " << ch;

    EXPECT_TRUE(Input::joystickEnabled());
    const std::pair<int, const char*> bindings[] = {{4, "up"},      {5, "right"},  {6, "Down"},
                                                    {7, "left"},    {13, "Escape"}, {14, "Enter"}};
    for (auto [button, control] : bindings) EXPECT_EQ(Input::mappedControl(0, button), control) << button;
}

TEST_F(MainMenu, VolumesThatAreNoNumbersSilenceTheirChannels) {
    // A boolean and a text both count as volume 0 here; neither may reach a channel as some other
    // number.
    start(Value(true), Value("loud"));
    EXPECT_DOUBLE_EQ(g().engine().channels()[channel::kMusic].volume, 0);
    for (int ch : channel::kEffects) EXPECT_DOUBLE_EQ(g().engine().channels()[ch].volume, 0);
}

struct KeyCase {
    std::vector<std::string> keys;
    std::string after;
};

TEST_F(MainMenu, KeysMoveTheHighlightRoundTheListAndThroughTheSubMenus) {
    // The main list wraps: "up" from 1 gives 0, and five "Down" run 2, 3, 4, 5, 0. The sub-menus
    // stop at their ends, so a second "Down" stays on 9. Selections 8 and 9 belong to the first
    // entry's sub-menu, 6 and 7 to the second's, both drawn with actors 8 and 9. Escape puts the
    // highlight back on entry 1 whichever entry was open, so a "Down" after it gives 2.
    const KeyCase cases[] = {
        {{"up"}, "0 | 3:1 4:2 5:3 6:4 7:8 10:Exits"},
        {{"up", "Down"}, kMainList},
        {{"Down", "Down", "Down", "Down"}, "5 | 3:1 4:2 5:3 6:4 7:s8 10:Exit"},
        {{"Down", "Down", "Down", "Down", "Down"}, "0 | 3:1 4:2 5:3 6:4 7:8 10:Exits"},
        {{"Enter"}, "8 | 8:s1 9:7 10:Exit"},
        {{"Enter", "up"}, "8 | 8:s1 9:7 10:Exit"},
        {{"Enter", "Down"}, "9 | 8:1 9:s7 10:Exit"},
        {{"Enter", "Down", "Down"}, "9 | 8:1 9:s7 10:Exit"},
        {{"Enter", "Down", "up"}, "8 | 8:s1 9:7 10:Exit"},
        {{"Down", "Space"}, "6 | 8:s6 9:7 10:Exit"},
        {{"Down", "Space", "Down"}, "7 | 8:6 9:s7 10:Exit"},
        {{"Down", "Enter", "Down", "Escape"}, kMainList},
        {{"Enter", "Down", "Escape", "Down"}, "2 | 3:1 4:s2 5:3 6:4 7:8 10:Exit"},
        {{"up", "Escape"}, kMainList},
        {{"Escape"}, kMainList},
    };
    for (const auto& c : cases) {
        const std::string what = freshMenuAfter(c.keys);
        EXPECT_EQ(state(), c.after) << what;
        // Moving about and opening a sub-menu must start no scene switch.
        EXPECT_EQ(switchingTo(g().engine()), -1) << what;
    }
}

struct ChoiceCase {
    std::vector<std::string> keys;
    int scene;
    double fade;
    Value onePlayer, versus;  // nothing: left as the menu's start made them
};

TEST_F(MainMenu, ChoosingAnEntryLeadsToItsSceneAndSetsTheMatchMode) {
    // The opened sub-menu decides "1player" and the row within it decides "Versusmode": the first
    // row gives false, the second true. Switches to a selection screen fade for 0.5 s each way,
    // the others for 0.2 s. The three plain screens leave both flags at the false set by the
    // menu's start. In the last case two "up" go from 1 through 0 to 5.
    const ChoiceCase cases[] = {
        {{"Enter", "Enter"}, scene::kOnePlayerSelection, 0.5, true, false},
        {{"Enter", "Down", "Space"}, scene::kOnePlayerSelection, 0.5, true, true},
        {{"Down", "Space", "Enter"}, scene::kTwoPlayerSelection, 0.5, false, false},
        {{"Down", "Enter", "Down", "Enter"}, scene::kTwoPlayerSelection, 0.5, false, true},
        {{"Down", "Down", "Enter"}, scene::kOptions, 0.2, false, false},
        {{"Down", "Down", "Down", "Space"}, scene::kCredits, 0.2, false, false},
        {{"up", "up", "Enter"}, scene::kScores, 0.2, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = freshMenuAfter(c.keys);
        const auto& t = g().engine().transition();
        // This has to be fatal: without a running switch there may be no fades for the next lines
        // to read.
        ASSERT_EQ(switchingTo(g().engine()), c.scene) << what;
        EXPECT_DOUBLE_EQ(t.leave->seconds, c.fade) << what;
        EXPECT_DOUBLE_EQ(t.enter->seconds, c.fade) << what;
        EXPECT_EQ(t.leave->colour, 0u);
        EXPECT_EQ(GameHarness::attr("1player"), c.onePlayer) << what;
        EXPECT_EQ(GameHarness::attr("Versusmode"), c.versus) << what;
        EXPECT_FALSE(g().engine().exitRequested());
    }
}

TEST_F(MainMenu, ExitEndsTheGameAtOnceFromTheKeysOrAMousePressInAnyState) {
    start();
    // One "up" wraps from the first entry to Exit. Leaving the game is a request on the engine and
    // not a scene switch, hence the -1 below.
    keys({"up", "Enter"});
    EXPECT_TRUE(g().engine().exitRequested());
    EXPECT_EQ(switchingTo(g().engine()), -1);

    fresh();
    start();
    clickOn(g(), Script::getActor(4));  // opens a sub-menu and takes the click lock
    ASSERT_TRUE(clicked());
    // Exit answers although the lock is held and a sub-menu is open, unlike the other entries,
    // which ignore presses while locked.
    clickOn(g(), Script::getActor(10));
    EXPECT_TRUE(g().engine().exitRequested());
}

TEST_F(MainMenu, TheGamepadDrivesTheMenuThroughTheControlsItBinds) {
    start();
    // The same rhythm as tap(): one step with the button down and one with it up, so each call
    // counts as one fresh press.
    auto button = [&](int b) {
        Input::padButton(0, b, true);
        g().step();
        Input::padButton(0, b, false);
        g().step();
    };
    // The buttons act through the bindings made at the menu's start: 6 is "Down" (1 to 2), 4 is
    // "up" (back to 1), 14 is "Enter" and 13 is "Escape".
    button(6);
    EXPECT_EQ(state(), "2 | 3:1 4:s2 5:3 6:4 7:8 10:Exit");
    button(4);
    EXPECT_EQ(state(), kMainList);
    button(14);
    EXPECT_EQ(state(), "8 | 8:s1 9:7 10:Exit");
    button(13);
    EXPECT_EQ(state(), kMainList);
}

TEST_F(MainMenu, APressOnAnEntryOpensItsSubMenuAndLocksTheMouseForHalfASecond) {
    start();
    clickOn(g(), Script::getActor(4));
    EXPECT_EQ(state(), "6 | 8:s6 9:7 10:Exit");  // the same press did not also choose in it
    EXPECT_TRUE(clicked());
    // Taken right after the click, this is the step from which the 500 ms are counted.
    std::uint64_t opened = g().now() - 1;

    // Actor 9 would start a two-player match, so only the lock can explain that no switch begins.
    clickOn(g(), Script::getActor(9));
    EXPECT_EQ(switchingTo(g().engine()), -1) << "a press within 500 ms";

    // 500 ms are 50 steps. The steps spent on the second click are already in now(), so only the
    // rest are run.
    g().step(static_cast<int>(opened + 50 - g().now()));
    EXPECT_FALSE(clicked());
    clickOn(g(), Script::getActor(9));
    EXPECT_EQ(switchingTo(g().engine()), scene::kTwoPlayerSelection);
    EXPECT_EQ(g().engine().transition().leave->seconds, 0.5);
    EXPECT_TRUE(GameHarness::attr("Versusmode").isTrue());
    EXPECT_TRUE(GameHarness::attr("1player").isFalse());
    // The press moved the highlight to actor 9 but left the selection at 6: the mouse changes
    // animations without changing "_select".
    EXPECT_EQ(state(), "6 | 8:6 9:s7 10:Exit");
}

TEST_F(MainMenu, PressesOnTheSubMenuChooseOnlyWhileItsFirstEntryIsHighlighted) {
    start();
    clickOn(g(), Script::getActor(3));
    // Waits out the lock taken by opening the sub-menu, so that the refusals below come from the
    // highlight and not from the lock.
    g().run(500);
    tap(g(), "Down");
    // With the selection on 9, presses on either row are refused, even on the highlighted one.
    clickOn(g(), Script::getActor(9));
    clickOn(g(), Script::getActor(8));
    EXPECT_EQ(switchingTo(g().engine()), -1);
    EXPECT_EQ(state(), "9 | 8:1 9:s7 10:Exit");

    tap(g(), "up");
    // Works at once after "up" restores selection 8, which also shows that the refused presses
    // took no lock.
    clickOn(g(), Script::getActor(8));
    EXPECT_EQ(switchingTo(g().engine()), scene::kOnePlayerSelection);
    EXPECT_TRUE(GameHarness::attr("1player").isTrue());
    EXPECT_TRUE(GameHarness::attr("Versusmode").isFalse());
    EXPECT_EQ(state(), "8 | 8:s1 9:7 10:Exit");
}

TEST_F(MainMenu, APressOnASubMenuEntryWithExitHighlightedLeavesTwoHighlights) {
    start();
    tap(g(), "up");
    clickOn(g(), Script::getActor(3));
    EXPECT_EQ(state(), "8 | 8:s1 9:7 10:Exits");
    // Going back sets the main list up anew, so entry 1 is the sole highlight again.
    tap(g(), "Escape");
    EXPECT_EQ(state(), kMainList);
}

TEST_F(MainMenu, APressOnOptionsHighlightsItLeavesAndLocksTheOtherEntries) {
    start();
    clickOn(g(), Script::getActor(5));
    // As in the sub-menus, the press moves only the highlight; the selection stays at 1.
    EXPECT_EQ(state(), "1 | 3:1 4:2 5:s3 6:4 7:8 10:Exit");
    EXPECT_EQ(switchingTo(g().engine()), scene::kOptions);
    EXPECT_DOUBLE_EQ(g().engine().transition().leave->seconds, 0.2);

    clickOn(g(), Script::getActor(6));
    EXPECT_EQ(animationOf(6), "4") << "ignored during the fade-out";
    settle(g());
    EXPECT_EQ(g().engine().currentSceneId(), scene::kOptions);
}

// Reached from the start screen, the menu fades in for 0.2 s; a press on options,
// credits or scores in that time must not take the click lock and leave the
// mouse dead.
TEST_F(MainMenu, APressOnAScreenEntryDuringTheFadeInIsIgnoredWithoutLockingTheMouse) {
    for (int entry : {5, 6, 7}) {
        fresh();
        g().startScene(scene::kStart);
        tap(g(), "Space");
        // Returns on the first step in which the menu is the current scene, which leaves the
        // following click inside the fade-in.
        untilScene(g(), scene::kMenu);  // the start screen's fade-out; the menu's 0.2 s fade-in begins
        clickOn(g(), Script::getActor(entry));
        // Guards the case itself: had the fade-in ended before the click, the checks below would
        // prove nothing.
        ASSERT_TRUE(g().engine().isTransitioning());
        EXPECT_EQ(switchingTo(g().engine()), -1) << entry;
        EXPECT_FALSE(clicked()) << entry;
        EXPECT_EQ(state(), kMainList) << entry;

        settle(g());
        // The same entry now answers, so the ignored press left nothing behind that blocks the
        // mouse.
        clickOn(g(), Script::getActor(entry));
        const int target[] = {scene::kOptions, scene::kCredits, scene::kScores};
        // Entries 5, 6 and 7 map to places 0, 1 and 2 of the targets.
        EXPECT_EQ(switchingTo(g().engine()), target[entry - 5]) << entry;
    }
}

TEST_F(MainMenu, OnlyAPressThatStartsOverAnEntryCounts) {
    start();
    Actor* one = Script::getActor(3);
    pointAt(100, 100);
    g().step();
    Input::mouseButton(true);
    g().step();
    // The button went down over empty ground at (100, 100). Neither arriving with it held nor
    // letting it go over the entry may count as a press.
    pointAt(one);  // arrives with the button held
    g().step(3);
    Input::mouseButton(false);  // released over the entry
    g().step();
    EXPECT_EQ(state(), kMainList);

    // No step runs between the move and the press, so the pointer was not yet over the entry in an
    // earlier step, and the press is not taken.
    pointAt(Script::getActor(4));  // arrives and presses in the same step
    pressAndRelease(g());
    EXPECT_EQ(state(), kMainList);
    EXPECT_FALSE(clicked());
}

}  // namespace
}  // namespace tarvex::test
