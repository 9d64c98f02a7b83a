// The players' displays (lives, ammunition, grenades), the end of a match when a
// player is out of lives, and player 2's gun in solo endless.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LevelGame.h"

namespace tarvex::test::levels {
namespace {

// Gives null for none and also for several, so a test that checks the pointer catches a doubled
// display as well as a missing one.
Actor* only(GameHarness& game, int typeId) {
    auto actors = game.live(typeId);
    return actors.size() == 1 ? actors[0] : nullptr;
}

// --- frames ------------------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    const char* attribute;
    Value value;
    int display;
    int frame;              // the current frame, or
    const char* animation;  // the animation when not empty
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class DisplayFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DisplayFrame, FollowsItsPlayersValueEveryStep) {
    const FrameCase& c = GetParam();
    GameHarness game;
    setMode(kTwoPlayerVersus);
    game.startMatch(scene::kLevel1Multiplayer, 0, 0);
    Actor* display = only(game, c.display);
    ASSERT_NE(display, nullptr);
    // A greyed display keeps its grey while it changes.
    display->setFilter({Script::createTintFilter(0x666666, 0.95)});
    // The value changes after the match has begun and gets a single step, so a display that set
    // its frame only at the start, or with a delay, would fail.
    GameHarness::setAttr(c.attribute, c.value);
    game.step();
    if (*c.animation) {
        EXPECT_EQ(display->getAnimation(), c.animation);
    } else {
        EXPECT_EQ(display->getCurrentFrame(), c.frame);
    }
    ASSERT_TRUE(display->tint().has_value());
    EXPECT_EQ(display->tint()->colour, 0x666666u);
}

// Lives show the frame one below their number, so 3 is frame 2. Ammunition shows half its number
// rounded up: 30 and 29 give 15, 17 gives 9, and a single bullet still gives 1, so frame 0 means
// empty or unset. Grenades pick an animation named after their number.
INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayFrame,
    ::testing::Values(FrameCase{"lives_3", "Lives", 3, type::kLivesCounterP1, 2, ""},
                      FrameCase{"lives_2", "Lives", 2, type::kLivesCounterP1, 1, ""},
                      FrameCase{"lives_1", "Lives", 1, type::kLivesCounterP1, 0, ""},
                      FrameCase{"lives2_3", "Lives2", 3, type::kLivesCounterP2, 2, ""},
                      FrameCase{"lives2_1", "Lives2", 1, type::kLivesCounterP2, 0, ""},
                      FrameCase{"ammo_30", "Ammo", 30, type::kAmmoBarP1, 15, ""},
                      FrameCase{"ammo_29", "Ammo", 29, type::kAmmoBarP1, 15, ""},
                      FrameCase{"ammo_17", "Ammo", 17, type::kAmmoBarP1, 9, ""},
                      FrameCase{"ammo_2", "Ammo", 2, type::kAmmoBarP1, 1, ""},
                      FrameCase{"ammo_1", "Ammo", 1, type::kAmmoBarP1, 1, ""},
                      FrameCase{"ammo_0", "Ammo", 0, type::kAmmoBarP1, 0, ""},
                      FrameCase{"ammo_missing", "Ammo", Value(), type::kAmmoBarP1, 0, ""},
                      FrameCase{"ammo2_13", "Ammo2", 13, type::kAmmoBarP2, 7, ""},
                      FrameCase{"ammo2_0", "Ammo2", 0, type::kAmmoBarP2, 0, ""},
                      FrameCase{"grenades_2", "GAmmo", 2, type::kGrenadeCounterP1, 0, "2"},
                      FrameCase{"grenades_0", "GAmmo", 0, type::kGrenadeCounterP1, 0, "0"},
                      FrameCase{"grenades2_1", "GAmmo2", 1, type::kGrenadeCounterP2, 0, "1"},
                      FrameCase{"grenades2_3", "GAmmo2", 3, type::kGrenadeCounterP2, 0, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The displays follow a real match: a shot spends a bullet, a throw a grenade.
TEST(DisplaysInPlay, FollowShotsAndThrows) {
    GameHarness game;
    setMode(kTwoPlayerVersus);
    game.startMatch(scene::kLevel1Multiplayer);
    game.removeAll(type::kCrate);
    game.step(100);
    GameHarness::setAttr("Ammo", 3);
    // The key is held for one step only, so that one shot is fired; the throw below is done in the
    // same way.
    game.press("L");
    game.step();
    game.release("L");
    game.press("O");
    game.step();
    game.release("O");
    game.step();  // the displays take their turn before the fighters
    // Checked beside the frame because the frame alone can't tell: 2 bullets and 1 bullet both
    // show frame 1.
    EXPECT_DOUBLE_EQ(GameHarness::attr("Ammo").asNumber(), 2);
    EXPECT_EQ(only(game, type::kAmmoBarP1)->getCurrentFrame(), 1);
    EXPECT_EQ(only(game, type::kGrenadeCounterP1)->getAnimation(), "2");
}

// --- the end of a match -------------------------------------------------------------------------

struct GameOverCase {
    const char* name;
    int scene;
    Mode mode;
    // Kept as `Value`, so that a case can hold something that isn't a number, or nothing.
    Value lives, lives2;  // set after the start
    bool ends;
};

void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

class GameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOver, SwitchesToTheMenuWithACrossfadeOnlyWhenThePlayersAreOut) {
    const GameOverCase& c = GetParam();
    GameHarness game;
    setMode(c.mode);
    game.startMatch(c.scene, 0, 0);
    // One step with the lives untouched shows that the match doesn't end by itself, so a later
    // switch comes from the values set below.
    game.step();
    ASSERT_EQ(game.engine().currentSceneId(), c.scene);
    GameHarness::setAttr("Lives", c.lives);
    GameHarness::setAttr("Lives2", c.lives2);
    game.step();
    // A match that must go on gets 20 more steps, so an end that came a little late would be
    // noticed too. The check on the transition catches a switch that has begun but hasn't yet
    // changed the scene.
    if (!c.ends) {
        game.step(20);
        EXPECT_EQ(game.engine().currentSceneId(), c.scene);
        EXPECT_FALSE(game.engine().isTransitioning());
        return;
    }
    // No fade-out: the menu starts at the end of that same step, under a 1 s crossfade.
    EXPECT_EQ(game.engine().currentSceneId(), scene::kMenu);
    const auto& t = game.engine().transition();
    ASSERT_EQ(t.phase, Engine::TransitionState::Phase::Entering);
    ASSERT_NE(t.enter, nullptr);
    EXPECT_EQ(t.enter->kind, Transition::Kind::Crossfade);
    EXPECT_DOUBLE_EQ(t.enter->seconds, 1);
}

// In versus either player ends the match, but by different tests: player 2 is out at 0 or below,
// player 1 at exactly 0, so 2 and -1 ends it while -1 and 2 does not. True or an unset value ends
// nothing. Endless needs both players out; in solo player 2 stands at 0 from the outset, so player
// 1 alone decides.
INSTANTIATE_TEST_SUITE_P(
    MatchModes, GameOver,
    ::testing::Values(
        GameOverCase{"versus_player2_out", scene::kLevel1Multiplayer, kTwoPlayerVersus, 2, 0, true},
        GameOverCase{"versus_player1_out", scene::kLevel1Multiplayer, kTwoPlayerVersus, 0, 2, true},
        GameOverCase{"versus_player2_below_zero", scene::kLevel1Multiplayer, kTwoPlayerVersus, 2, -1, true},
        GameOverCase{"versus_player1_below_zero_is_not_out", scene::kLevel1Multiplayer, kTwoPlayerVersus, -1, 2, false},
        GameOverCase{"versus_both_in", scene::kLevel1Multiplayer, kTwoPlayerVersus, 1, 1, false},
        GameOverCase{"versus_not_a_number", scene::kLevel1Multiplayer, kTwoPlayerVersus, true, Value(), false},
        GameOverCase{"computer_player2_out", scene::kLevel1Single, kVersusComputer, 3, 0, true},
        GameOverCase{"endless_player1_out", scene::kLevel1Endless, kTwoPlayerEndless, 0, 2, false},
        GameOverCase{"endless_player2_out", scene::kLevel1Endless, kTwoPlayerEndless, 2, 0, false},
        GameOverCase{"endless_both_out", scene::kLevel1Endless, kTwoPlayerEndless, 0, 0, true},
        GameOverCase{"solo_endless_playing", scene::kLevel1Endless, kSoloEndless, 1, 0, false},
        GameOverCase{"solo_endless_out", scene::kLevel1Endless, kSoloEndless, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// In two-player endless a player who is out keeps the last frame shown until the
// other is out too; then the match ends in that step.
TEST(GameOverEndless, EndsInTheStepTheSecondPlayerRunsOut) {
    GameHarness game;
    setMode(kTwoPlayerEndless);
    game.startMatch(scene::kLevel1Endless, 0, 0);
    Actor* lives1 = only(game, type::kLivesCounterP1);
    ASSERT_NE(lives1, nullptr);
    GameHarness::setAttr("Lives", 2);
    GameHarness::setAttr("Lives2", 2);
    game.step();
    // Two lives show frame 1. This is the frame that must stay after the lives drop to 0, since
    // there is no frame one below 0.
    ASSERT_EQ(lives1->getCurrentFrame(), 1);
    GameHarness::setAttr("Lives", 0);
    game.step(50);
    EXPECT_EQ(lives1->getCurrentFrame(), 1) << "the last frame shown";
    EXPECT_EQ(game.engine().currentSceneId(), scene::kLevel1Endless);
    // Player 1 has been out for 50 steps by now, so the single step that follows must be enough to
    // end the match.
    GameHarness::setAttr("Lives2", 0);
    game.step();
    EXPECT_EQ(game.engine().currentSceneId(), scene::kMenu);
}

// A real death of the last life ends a versus match.
TEST(GameOverInPlay, TheLastLifeLostEndsTheMatch) {
    GameHarness game;
    setMode(kTwoPlayerVersus, 1);
    game.startMatch(scene::kLevel1Multiplayer);
    game.removeAll(type::kCrate);
    game.step(100);
    // Confirms that the match began with one life, as asked for in the mode; with more, the death
    // below would not be the last.
    ASSERT_DOUBLE_EQ(GameHarness::attr("Lives2").asNumber(), 1);
    // Only the health is set. Taking the life and ending the match is left to the game, unlike in
    // the cases above, which set the lives directly.
    GameHarness::setAttr("Health2", 0);
    // A death may take several steps to reach the menu, so up to 10 are allowed. The loop stops as
    // soon as the scene has changed.
    for (int i = 0; i < 10 && game.engine().currentSceneId() == scene::kLevel1Multiplayer; ++i) game.step();
    EXPECT_EQ(game.engine().currentSceneId(), scene::kMenu);
}

TEST(GameOverDuringTransition, NeitherSwitchesNorSetsItsFrame) {
    GameHarness game;
    setMode(kTwoPlayerVersus);
    game.startMatch(scene::kLevel1Multiplayer, 0, 0);
    game.step();
    Actor* lives2 = only(game, type::kLivesCounterP2);
    ASSERT_EQ(lives2->getCurrentFrame(), 2);
    // A fade-out of 1 s lasts 100 steps, so the 50 below stay inside it: the old scene is still
    // there and `lives2` still points to its counter. In a running match 0 lives would switch to
    // the menu, so a target that is still this level shows that the counter held back.
    Script::switchScene(scene::kLevel1Multiplayer, Script::createFadeOut(1), Script::createFadeIn(1));
    GameHarness::setAttr("Lives2", 0);
    game.step(50);
    EXPECT_EQ(game.engine().transition().target, scene::kLevel1Multiplayer) << "the running switch is kept";
    EXPECT_EQ(lives2->getCurrentFrame(), 2);
}

TEST(SelectionScenes, TheirLivesCounterDoesNothing) {
    for (int selection : {scene::kTwoPlayerSelection, scene::kOnePlayerSelection}) {
        SCOPED_TRACE("scene " + std::to_string(selection));
        GameHarness game;
        setMode(selection == scene::kTwoPlayerSelection ? kTwoPlayerVersus : kVersusComputer);
        game.startScene(selection);
        GameHarness::setAttr("Lives2", 0);  // as a lost match leaves it
        // The test places a counter itself and gives it 20 steps. With player 2 at 0, the same
        // counter ends a versus match or one against the computer, so staying here shows that the
        // scene makes the difference.
        Actor* counter =
            Script::createRecycledActor(Script::getActorType(type::kLivesCounterP2), 389, 395, Script::FRONT);
        ASSERT_NE(counter, nullptr);
        game.step(20);
        EXPECT_EQ(game.engine().currentSceneId(), selection);
        EXPECT_FALSE(game.engine().isTransitioning());
    }
}

// --- player 2's gun ------------------------------------------------------------------------------

struct GunCase {
    const char* name;
    Mode mode;
    bool drawn;
};

void PrintTo(const GunCase& c, std::ostream* os) { *os << c.name; }

class GunP2 : public ::testing::TestWithParam<GunCase> {};

// All modes run on the same endless level, so the mode alone decides whether the gun is drawn.
// Hiding only turns its drawing off; the actor must remain alive.
TEST_P(GunP2, IsHiddenOnlyInSoloEndless) {
    GameHarness game;
    setMode(GetParam().mode);
    game.startMatch(scene::kLevel1Endless, 1, 0);
    Actor* gun = only(game, type::kGunP2);
    ASSERT_NE(gun, nullptr);
    game.step(10);
    EXPECT_EQ(gun->isDrawingEnabled(), GetParam().drawn);
    EXPECT_TRUE(gun->isAlive()) << "the gun itself stays";
}

// The match against the computer also has one human player, yet its gun is drawn: being alone
// isn't enough to hide it, the mode must be endless as well.
INSTANTIATE_TEST_SUITE_P(MatchModes, GunP2,
                         ::testing::Values(GunCase{"solo_endless", kSoloEndless, false},
                                           GunCase{"two_player_endless", kTwoPlayerEndless, true},
                                           GunCase{"versus_computer", kVersusComputer, true},
                                           GunCase{"two_player_versus", kTwoPlayerVersus, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex::test::levels
