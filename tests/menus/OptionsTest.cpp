// The options screen on the real scene 11: the rows, the two volumes by keys and
// by the sliders, the channels and the test sound, and the save on leaving with
// its way back through the splash at the next start.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "MenuTestSupport.h"
#include "WiredGame.h"

namespace tarvex::test {
namespace {

namespace actor {
// Checks the options screen by reading its state back from several places at once: the selected
// row, the row animations, the knob positions, the two game attributes and the channel volumes.
// The Options tests run on a GameHarness begun by start(), which has no save storage, while the
// OptionsRecord tests use a WiredGame on a temporary folder to follow the saved record. A volume v
// puts its knob at x = 382 + 10 * v and its channels at v / 10, which gives most of the numbers in
// the tables. These ids name the scene's actors; the row numbers in "_selection" are a separate
// numbering.
constexpr int kEffectsLabel = 2, kMusicLabel = 3, kEffectsKnob = 4, kMusicKnob = 5, kBack = 6, kControls = 7;
}

double knobX(int id) { return Script::getActor(id)->getX(); }

// "<_selection> | 2:<anim> 3:<anim> 6:<anim> 7:<anim>"
std::string rows(const Engine& e) {
    std::string s = sceneScript(e)->getAttribute("_selection").toString() + " |";
    for (int id : {2, 3, 6, 7}) s += " " + std::to_string(id) + ":" + animationOf(id);
    return s;
}

// The harness is empty until start() has run, so every test must call that before g().
class Options : public ::testing::Test {
protected:
    std::unique_ptr<GameHarness> harness;
    GameHarness& g() { return *harness; }

    void start(const Value& volume, const Value& sfx) {
        // Destroys the previous game before building the next, which lets a table call start()
        // once per case.
        harness.reset();
        harness = std::make_unique<GameHarness>();
        GameHarness::setAttr("volume", volume);
        GameHarness::setAttr("sfx", sfx);
        g().startScene(scene::kOptions);
    }
    void keys(const std::vector<std::string>& controls) {
        for (const auto& c : controls) tap(g(), c);
    }
    // Presses the mouse button at (x, y) for one step and lets it go.
    void pressAt(double x, double y) {
        pointAt(x, y);
        pressAndRelease(g());
    }
};

TEST_F(Options, StartsOnTheBackRowWithTheKnobsAtTheSavedVolumes) {
    start(7, 3);
    EXPECT_EQ(rows(g().engine()), "1 | 2:1 3:3 6:6 7:5");
    // Saved volume 7 gives 382 + 70 = 452, and 3 gives 382 + 30 = 412.
    EXPECT_EQ(knobX(actor::kMusicKnob), 452);
    EXPECT_EQ(knobX(actor::kEffectsKnob), 412);
    // The knobs are in place as soon as the scene has started; the channel volumes are checked
    // after one step.
    g().step();
    EXPECT_DOUBLE_EQ(g().engine().channels()[channel::kMusic].volume, 0.7);
    for (int ch : channel::kEffects) EXPECT_DOUBLE_EQ(g().engine().channels()[ch].volume, 0.3) << ch;
}

TEST_F(Options, UpAndDownGoRoundTheFourRowsInOppositeOrders) {
    struct Case {
        std::vector<std::string> keys;
        std::string after;
    };
    // "up" runs through 1, 2, 3, 5 and back to 1, and "Down" takes the same ring backwards. The
    // last case checks that one undoes the other.
    const Case cases[] = {
        {{"up"}, "2 | 2:1 3:3 6:5 7:s5"},
        {{"up", "up"}, "3 | 2:1 3:4 6:5 7:5"},
        {{"up", "up", "up"}, "5 | 2:2 3:3 6:5 7:5"},
        {{"up", "up", "up", "up"}, "1 | 2:1 3:3 6:6 7:5"},
        {{"Down"}, "5 | 2:2 3:3 6:5 7:5"},
        {{"Down", "Down"}, "3 | 2:1 3:4 6:5 7:5"},
        {{"Down", "Down", "Down"}, "2 | 2:1 3:3 6:5 7:s5"},
        {{"Down", "up"}, "1 | 2:1 3:3 6:6 7:5"},
    };
    for (const auto& c : cases) {
        start(7, 3);
        keys(c.keys);
        EXPECT_EQ(rows(g().engine()), c.after) << c.keys.size() << " x " << c.keys.front();
    }
}

// One key press on one row: toRow leads from the back row to the row under test, and key is the
// press that is measured. The volumes are on the 0 to 10 scale of the attributes, not that of the
// channels.
struct VolumeKeyCase {
    const char* what;
    std::vector<std::string> toRow;
    std::string key;
    double volume, sfx;              // at the start
    double volumeAfter, sfxAfter;
    double musicKnob, effectsKnob;   // x after the key
    bool testSound;
};

TEST_F(Options, LeftAndRightStepTheVolumeOfTheirRowAndMoveItsKnob) {
    // At 0 and 10 the value and the knob stay put. The test sound belongs to an actual change of
    // the effects volume: none is heard at its limits, nor for the music row. Left and right do
    // nothing on the back and controls rows.
    const VolumeKeyCase cases[] = {
        {"music down", {"up", "up"}, "left", 7, 3, 6, 3, 442, 412, false},
        {"music up", {"up", "up"}, "right", 7, 3, 8, 3, 462, 412, false},
        {"music at 0", {"up", "up"}, "left", 0, 3, 0, 3, 382, 412, false},
        {"music at 10", {"up", "up"}, "right", 10, 3, 10, 3, 482, 412, false},
        {"effects up", {"Down"}, "right", 7, 4, 7, 5, 452, 432, true},
        {"effects down", {"Down"}, "left", 7, 4, 7, 3, 452, 412, true},
        {"effects at 0", {"Down"}, "left", 7, 0, 7, 0, 452, 382, false},
        {"effects at 10", {"Down"}, "right", 7, 10, 7, 10, 452, 482, false},
        {"back row", {}, "right", 7, 3, 7, 3, 452, 412, false},
        {"controls row", {"up"}, "left", 7, 3, 7, 3, 452, 412, false},
    };
    for (const auto& c : cases) {
        start(c.volume, c.sfx);
        keys(c.toRow);
        size_t plays = g().plays().size();
        // Pressed by hand and not with tap(), whose second step would hide whether everything had
        // changed within the step of the press.
        g().press(c.key);
        g().step();
        g().release(c.key);
        EXPECT_EQ(GameHarness::attr("volume"), Value(c.volumeAfter)) << c.what;
        EXPECT_EQ(GameHarness::attr("sfx"), Value(c.sfxAfter)) << c.what;
        EXPECT_EQ(knobX(actor::kMusicKnob), c.musicKnob) << c.what;
        EXPECT_EQ(knobX(actor::kEffectsKnob), c.effectsKnob) << c.what;
        EXPECT_DOUBLE_EQ(g().engine().channels()[channel::kMusic].volume, c.volumeAfter / 10)
            << c.what << ": in the same step";
        EXPECT_DOUBLE_EQ(g().engine().channels()[channel::kPlayer1Shots].volume, c.sfxAfter / 10) << c.what;
        // The sound is due 50 ms after the step of the press: four more steps must stay silent and
        // the fifth plays it. By then the channel has its new volume, so the player hears the
        // level just chosen.
        g().step(4);
        EXPECT_EQ(g().plays().size(), plays) << c.what << ": nothing within 40 ms";
        g().step();
        ASSERT_EQ(g().plays().size(), plays + (c.testSound ? 1 : 0)) << c.what;
        if (c.testSound) {
            const auto& play = g().plays().back();
            EXPECT_EQ(play.sound, sound::kWeapon1);
            EXPECT_EQ(play.channel, channel::kPlayer1Shots);
            EXPECT_DOUBLE_EQ(play.volume, c.sfxAfter / 10) << "heard at the new volume";
        }
    }
}

TEST_F(Options, AVolumeThatIsNoNumberStaysSoUnderTheKeysAndTakesANumberFromTheSlider) {
    start(Value(true), 3);
    // A value that is no number is drawn as 0, at the left end of the track.
    EXPECT_EQ(knobX(actor::kMusicKnob), 382);
    // The two "up" reach the music row. Right and left then leave the boolean as it is, without
    // turning it into a number.
    keys({"up", "up", "right", "left"});
    EXPECT_TRUE(GameHarness::attr("volume").isBool());
    EXPECT_EQ(knobX(actor::kMusicKnob), 382);
    // The slider works from the pointer alone and needs no earlier value: (425 - 382) / 10 = 4.3,
    // rounded down to 4.
    pressAt(425, 330);
    EXPECT_EQ(GameHarness::attr("volume"), Value(4));
}

// A press at one point and everything it may change; row is the "_selection" expected afterwards,
// where 1 means that the press hit nothing.
struct BandCase {
    double x, y;
    Value volume, sfx;  // after the press (start: 7 and 3)
    double musicKnob, effectsKnob;
    int row;
};

TEST_F(Options, APressOnASliderSetsTheValueUnderThePointer) {
    // The value is (x - 382) / 10 rounded down and never below 0, so 391 gives 0, 392 gives 1 and
    // 380 also gives 0. The knob jumps to the whole step and not to the pointer: a press at 430
    // gives 4 and puts it at 422. Both bands take x from 378 to 486; the music band takes y from
    // 317 to 355 and the effects band 225 to 259.
    const BandCase cases[] = {
        {380, 330, 0, 3, 382, 412, 3},   {391, 330, 0, 3, 382, 412, 3},  {392, 330, 1, 3, 392, 412, 3},
        {481, 330, 9, 3, 472, 412, 3},   {482, 330, 10, 3, 482, 412, 3}, {486, 330, 10, 3, 482, 412, 3},
        {430, 317, 4, 3, 422, 412, 3},   {430, 355, 4, 3, 422, 412, 3},  {430, 240, 7, 4, 452, 422, 5},
        {486, 225, 7, 10, 452, 482, 5},  {378, 259, 7, 0, 452, 382, 5},
        // Outside both bands, every bound excluded: nothing moves.
        {377, 330, 7, 3, 452, 412, 1},   {487, 330, 7, 3, 452, 412, 1},  {430, 260, 7, 3, 452, 412, 1},
        {430, 224, 7, 3, 452, 412, 1},   {430, 316, 7, 3, 452, 412, 1},  {430, 356, 7, 3, 452, 412, 1},
    };
    for (const auto& c : cases) {
        start(7, 3);
        pressAt(c.x, c.y);
        std::string at = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        EXPECT_EQ(GameHarness::attr("volume"), c.volume) << at;
        EXPECT_EQ(GameHarness::attr("sfx"), c.sfx) << at;
        EXPECT_EQ(knobX(actor::kMusicKnob), c.musicKnob) << at;
        EXPECT_EQ(knobX(actor::kEffectsKnob), c.effectsKnob) << at;
        EXPECT_EQ(sceneScript(g().engine())->getAttribute("_selection"), Value(c.row)) << at;
        EXPECT_EQ(g().plays().size(), 0u) << at << ": the mouse plays no test sound";
    }
}

TEST_F(Options, DraggingAlongTheMusicSliderSelectsItsRowAndFollowsThePointer) {
    start(7, 3);
    // Starting from another row shows that the drag itself selects the music row.
    keys({"up"});  // the controls row
    pointAt(400, 330);
    Input::mouseButton(true);
    g().step();
    EXPECT_EQ(rows(g().engine()), "3 | 2:1 3:4 6:5 7:5");
    for (double x : {410.0, 440.0, 470.0}) {
        pointAt(x, 330);
        g().step();
        // The attribute follows in the very step of the move: 410 gives 2, 440 gives 5 and 470
        // gives 8. The channel may lag by a step, hence the second step before its check.
        EXPECT_EQ(GameHarness::attr("volume"), Value(std::floor((x - 382) / 10))) << x;
        g().step();
        EXPECT_DOUBLE_EQ(g().engine().channels()[channel::kMusic].volume, std::floor((x - 382) / 10) / 10)
            << "by the next step";
    }
    Input::mouseButton(false);
    g().step();
}

TEST_F(Options, TheRowButtonsActOnSpaceAndEnterAndNotTheSliderRows) {
    struct Case {
        std::vector<std::string> keys;
        int scene;
    };
    // Space and Enter act on the controls and back rows but do nothing on the sliders, while
    // Escape goes back from any of the rows tried. A scene of -1 means that no switch begins.
    const Case cases[] = {
        {{"up", "Space"}, scene::kControls}, {{"up", "Enter"}, scene::kControls},
        {{"Down", "Space"}, -1},             {{"up", "up", "Enter"}, -1},
        {{"Enter"}, scene::kMenu},           {{"Space"}, scene::kMenu},
        {{"Down", "Escape"}, scene::kMenu},  {{"up", "up", "Escape"}, scene::kMenu},
    };
    for (const auto& c : cases) {
        start(7, 3);
        keys(c.keys);
        std::string what;
        for (const auto& k : c.keys) what += k + " ";
        EXPECT_EQ(switchingTo(g().engine()), c.scene) << what;
        // The fades are read only where a switch is expected, as there is none to look at
        // otherwise.
        if (c.scene != -1) {
            EXPECT_DOUBLE_EQ(g().engine().transition().leave->seconds, 0.2) << what;
            EXPECT_DOUBLE_EQ(g().engine().transition().enter->seconds, 0.2) << what;
        }
    }
}

// GameHarness has no save storage: every save fails, and the screen goes back all the same.
TEST_F(Options, AFailedSaveIsReportedAndStillLeadsToTheMenu) {
    start(7, 3);
    tap(g(), "Escape");
    EXPECT_TRUE(logHas(g().log(), "Could not save the record \"mySave\""));
    EXPECT_EQ(switchingTo(g().engine()), scene::kMenu);
}

TEST_F(Options, HoldingTheButtonOnTheControlsButtonSwitchesOnce) {
    start(7, 3);
    pointAt(Script::getActor(actor::kControls));
    Input::mouseButton(true);
    g().step();
    EXPECT_EQ(rows(g().engine()), "2 | 2:1 3:3 6:5 7:s5");
    ASSERT_EQ(switchingTo(g().engine()), scene::kControls);
    // With the step of the press this makes 20, the length of the 0.2 s fade-out. If the held
    // button began the switch anew at each step, the controls scene would not be reached by now.
    g().step(19);  // the button stays down through the fade-out
    EXPECT_EQ(g().engine().currentSceneId(), scene::kControls);
    Input::mouseButton(false);
}

// --- the record ------------------------------------------------------------------------------------

TEST(OptionsRecord, LeavingSavesEveryGameAttributeAndTheNextStartBringsTheVolumesBack) {
    TempDir folder;
    {
        // The inner scope ends this game before the next one opens the same folder, so the volumes
        // can come back only through the saved file.
        WiredGame game(folder.path());
        game.startScene(scene::kSplash);
        untilScene(game, scene::kStart);
        settle(game);
        tap(game, "Enter");
        untilScene(game, scene::kMenu);
        settle(game);
        for (const char* k : {"Down", "Down", "Enter"}) tap(game, k);
        untilScene(game, scene::kOptions);
        settle(game);
        // Both volumes start at the default 7. Two "up" reach the music row and two "left" make it
        // 5; another "up" reaches the effects row and "right" makes it 8.
        for (const char* k : {"up", "up", "left", "left", "up", "right"}) tap(game, k);  // music 5, effects 8
        tap(game, "Escape");
        EXPECT_EQ(switchingTo(game.engine()), scene::kMenu);

        std::string error;
        auto record = game.store().load("mySave", error);
        ASSERT_TRUE(record) << error;
        EXPECT_EQ(record->at("volume"), Value(5));
        EXPECT_EQ(record->at("sfx"), Value(8));
        // The save covers the whole game and not just the two volumes, so each attribute the game
        // data declares must be in the record.
        for (const auto& a : game.engine().game().attributes)
            EXPECT_EQ(record->count(a.name), 1u) << a.name << " missing from the record";
        EXPECT_EQ(record->at("Health"), Value(20));
    }
    {
        WiredGame game(folder.path());
        game.startScene(scene::kSplash);
        // The splash has restored the values by the time startScene returns, with no step needed.
        EXPECT_EQ(Engine::getGameAttribute("volume"), Value(5));
        EXPECT_EQ(Engine::getGameAttribute("sfx"), Value(8));
        untilScene(game, scene::kStart);
        settle(game);
        tap(game, "Enter");
        untilScene(game, scene::kMenu);
        EXPECT_DOUBLE_EQ(game.engine().channels()[channel::kMusic].volume, 0.5);
        EXPECT_DOUBLE_EQ(game.engine().channels()[channel::kGrenades].volume, 0.8);
    }
}

TEST(OptionsRecord, ThePressOnTheBackButtonSavesOnceAndNotWhileTheScreenFadesIn) {
    TempDir folder;
    WiredGame game(folder.path());
    game.startScene(scene::kMenu);
    settle(game);
    for (const char* k : {"Down", "Down", "Enter"}) tap(game, k);
    // There is no settle() here on purpose: the next inputs have to fall within the fade-in.
    untilScene(game, scene::kOptions);
    // Keys already move the selection while the screen fades in, unlike the press on the back
    // button below, which leaves it on row 3.
    tap(game, "up");
    tap(game, "up");  // the music row, during the 0.2 s fade-in
    ASSERT_TRUE(game.engine().isTransitioning());

    pointAt(Script::getActor(actor::kBack));
    Input::mouseButton(true);
    game.step();
    const std::string record = game.store().pathOf("mySave");
    EXPECT_FALSE(std::filesystem::exists(record)) << "no save while the screen fades in";
    EXPECT_EQ(sceneScript(game.engine())->getAttribute("_selection"), Value(3));

    settle(game);  // the button stays down; the fade-in ends
    // No new press is made: the button held since the fade-in acts once the fade is over, and this
    // step gives the screen its turn.
    game.step();
    EXPECT_TRUE(std::filesystem::exists(record));
    EXPECT_EQ(switchingTo(game.engine()), scene::kMenu);
    // Deleting the file makes a second save visible, since it would create the file again during
    // the ten steps with the button still held.
    std::filesystem::remove(record);
    game.step(10);
    EXPECT_FALSE(std::filesystem::exists(record)) << "saved once while held";
    Input::mouseButton(false);
}

TEST(OptionsRecord, ASaveThatCannotBeWrittenIsReportedAndLeavesThePreviousRecordWhole) {
    TempDir folder;
    WiredGame game(folder.path());
    std::string error;
    // This first save has to come before the folders are made, as they block every later write.
    ASSERT_TRUE(game.store().save("mySave", {{"volume", Value(2)}, {"sfx", Value(9)}}, error)) << error;
    // None of the temporary files the store writes first can be made: folders have their names.
    for (const auto& tmp : game.store().temporaryPaths("mySave")) std::filesystem::create_directory(tmp);

    game.startScene(scene::kOptions);
    // Starting directly on the options screen skips the splash, so the record is not loaded and
    // the effects volume is the default 7, not the saved 9.
    tap(game, "Down");
    tap(game, "left");  // effects 7 -> 6
    tap(game, "Escape");
    EXPECT_TRUE(logHas(game.log(), "Could not save the record \"mySave\": cannot write"));
    EXPECT_EQ(switchingTo(game.engine()), scene::kMenu);
    EXPECT_EQ(Engine::getGameAttribute("sfx"), Value(6)) << "in effect for the rest of the run";

    auto record = game.store().load("mySave", error);
    ASSERT_TRUE(record) << error;
    // A save by the game would hold every attribute, so a size of 2 shows that this is still the
    // earlier record.
    EXPECT_EQ(record->size(), 2u);
    EXPECT_EQ(record->at("sfx"), Value(9));
}

}  // namespace
}  // namespace tarvex::test
