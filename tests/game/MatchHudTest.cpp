// The match HUD on real level scenes: what a match starts with, its music, the
// health fractions, Escape to the menu and replacement monsters.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameHarness.h"
#include "GameIds.h"

namespace tarvex::test {
namespace {

// One way to start a match: the attributes set before the start and what must hold after it. The
// mode flags are Values rather than bools so that a case can hold something else, as
// mode_not_a_boolean does with the number 1.
struct StartCase {
    const char* name;
    int scene;
    Value onePlayer;
    Value versus;
    double lives;
    bool secondFighter;
    // Expected Lives2: the same as Lives, except 0 when 1player is true and Versusmode is false.
    Value lives2;
    int music;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class MatchStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(MatchStart, SeedsTheMatchAndLoopsItsMusic) {
    const StartCase& c = GetParam();
    GameHarness game;
    GameHarness::setAttr("1player", c.onePlayer);
    GameHarness::setAttr("Versusmode", c.versus);
    GameHarness::setAttr("Lives", c.lives);
    const char* stale[] = {"Player1Score", "Player2Score", "Ammo", "Ammo2", "GAmmo", "GAmmo2", "Health", "Health2"};
    // 7 is none of the seeded values (0, 30, 3 and 20), so an attribute that the start leaves
    // alone fails its check below.
    for (const char* name : stale) GameHarness::setAttr(name, 7);
    // A sound left over from before.
    game.engine().playSound(Script::getSound(sound::kWeapon0), channel::kPlayer1Shots, true);

    // A choice of 0 leaves player 2 out, yet Ammo2, GAmmo2 and Health2 are expected to be seeded
    // in that case too.
    game.startMatch(c.scene, 1, c.secondFighter ? 1 : 0);

    const std::pair<const char*, double> seeded[] = {{"Player1Score", 0}, {"Player2Score", 0}, {"Ammo", 30},
                                                     {"Ammo2", 30},       {"GAmmo", 3},        {"GAmmo2", 3},
                                                     {"Health", 20},      {"Health2", 20}};
    for (const auto& [name, value] : seeded) EXPECT_EQ(GameHarness::attr(name), Value(value)) << name;
    EXPECT_EQ(GameHarness::attr("Lives2"), c.lives2);
    // Lives is an input of the start: it must come out as it was set.
    EXPECT_EQ(GameHarness::attr("Lives"), Value(c.lives));

    const auto& channels = game.engine().channels();
    EXPECT_FALSE(channels[channel::kPlayer1Shots].playing) << "every sound stops when the match starts";
    EXPECT_TRUE(channels[channel::kMusic].playing);
    EXPECT_TRUE(channels[channel::kMusic].loop);
    EXPECT_EQ(channels[channel::kMusic].sound, c.music);
}

// A number in 1player does not count as true: mode_not_a_boolean gets Lives2 3, where solo_endless
// gets 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, MatchStart,
    ::testing::Values(
        StartCase{"two_player_versus", scene::kLevel1Multiplayer, false, true, 2, true, Value(2), sound::kLevelMusic},
        StartCase{"versus_computer", scene::kLevel1Single, true, true, 2, true, Value(2), sound::kLevelMusic},
        StartCase{"solo_endless", scene::kLevel1Endless, true, false, 3, false, Value(0),
                  sound::kEndlessLevelMusic},
        StartCase{"two_player_endless", scene::kLevel1Endless, false, false, 1, true, Value(1),
                  sound::kEndlessLevelMusic},
        StartCase{"short_name_is_not_endless", scene::kLevel6, false, true, 3, true, Value(3), sound::kLevelMusic},
        StartCase{"mode_not_a_boolean", scene::kLevel1Endless, Value(1), false, 3, true, Value(3),
                  sound::kEndlessLevelMusic}),
    [](const auto& info) { return std::string(info.param.name); });

class Hud : public ::testing::Test {
protected:
    // A fatal failure in here keeps gtest from running the test body, so the tests can use hud()
    // without a null check.
    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", true);
        game.startMatch(scene::kLevel1Multiplayer);
        game.step();
        ASSERT_NE(hud(), nullptr);
    }
    Script* hud() const { return game.engine().sceneBehaviour("HUD"); }
    GameHarness game;
};

TEST_F(Hud, KeepsTheHealthFractions) {
    // The divisor is 20, the health a match starts with. 15 gives 0.75 for player 1 and, from 7.5,
    // 0.375 for player 2; -1.5 gives -0.075, so the fraction is not held at 0.
    for (double health : {15.0, -1.5, 20.0}) {
        GameHarness::setAttr("Health", health);
        GameHarness::setAttr("Health2", health / 2);
        game.step();
        EXPECT_DOUBLE_EQ(hud()->getAttribute("_PercentLeft").asNumber(), health / 20);
        EXPECT_DOUBLE_EQ(hud()->getAttribute("_PercentLeft2").asNumber(), health / 40);
    }
}

TEST_F(Hud, EscapeLeavesForTheMenuAtOnce) {
    game.step(10);
    // The level must still be running after these steps, so that the change of scene below is down
    // to the key.
    EXPECT_EQ(game.engine().currentSceneId(), scene::kLevel1Multiplayer);
    game.press("Escape");
    game.step(2);
    EXPECT_EQ(game.engine().currentSceneId(), scene::kMenu);
}

TEST_F(Hud, AKilledMonsterIsReplacedThreeToSevenSecondsLater) {
    // Adds up both kinds because the test leaves open which kind comes. The harness logs lives, so
    // a monster that is gone again still counts.
    auto monsters = [&](std::uint64_t since) {
        return game.created(type::kSlowMonster, since).size() + game.created(type::kFastMonster, since).size();
    };
    const std::uint64_t since = game.now();
    // Three messages within one step must lead to three monsters, not to one shared spawn.
    for (int i = 0; i < 3; ++i) Script::shoutToScene("_customEvent_spawnmobs");
    game.step(299);
    EXPECT_EQ(monsters(since), 0u);
    // 299 + 401 = 700 steps, 7 s after the messages; the check before this one sits one step short
    // of 3 s.
    game.step(401);
    EXPECT_EQ(monsters(since), 3u) << "one monster for every message";
    // Each is born at the top left corner on the middle layer (seen after one step of its
    // walk), before it moves to a spawn point.
    for (int kind : {type::kSlowMonster, type::kFastMonster})
        for (const Created& c : game.created(kind, since)) {
            EXPECT_NEAR(c.x, 0, 2);
            EXPECT_NEAR(c.y, 0, 2);
            EXPECT_EQ(c.layer, 1);
        }
}

TEST(HudEndless, BringsNoMonstersBack) {
    GameHarness game;
    game.startMatch(scene::kLevel1Endless);
    // Counted after the start, which may leave timers of its own. If the message adds none, no
    // delayed spawn is waiting, and the test need not run the seven seconds.
    const std::size_t timers = game.engine().pendingTimers();
    Script::shoutToScene("_customEvent_spawnmobs");
    EXPECT_EQ(game.engine().pendingTimers(), timers);
}

}  // namespace
}  // namespace tarvex::test
