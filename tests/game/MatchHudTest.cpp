// The match HUD on real level scenes: what a match starts with, its music, the
// health fractions, Escape to the menu and replacement monsters.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameHarness.h"

namespace tarvex::test {
namespace {

constexpr int kSlowMonster = 195;
constexpr int kFastMonster = 197;

struct StartCase {
    const char* name;
    int scene;
    Value onePlayer;
    Value versus;
    double lives;
    bool secondFighter;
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
    for (const char* name : stale) GameHarness::setAttr(name, 7);
    game.engine().playSound(Script::getSound(68), 0, true);  // a sound left over from before

    game.startMatch(c.scene, 1, c.secondFighter ? 1 : 0);

    const std::pair<const char*, double> seeded[] = {{"Player1Score", 0}, {"Player2Score", 0}, {"Ammo", 30},
                                                     {"Ammo2", 30},       {"GAmmo", 3},        {"GAmmo2", 3},
                                                     {"Health", 20},      {"Health2", 20}};
    for (const auto& [name, value] : seeded) EXPECT_EQ(GameHarness::attr(name), Value(value)) << name;
    EXPECT_EQ(GameHarness::attr("Lives2"), c.lives2);
    EXPECT_EQ(GameHarness::attr("Lives"), Value(c.lives));

    const auto& channels = game.engine().channels();
    EXPECT_FALSE(channels[0].playing) << "every sound stops when the match starts";
    EXPECT_TRUE(channels[9].playing);
    EXPECT_TRUE(channels[9].loop);
    EXPECT_EQ(channels[9].sound, c.music);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MatchStart,
    ::testing::Values(
        StartCase{"two_player_versus", ids::kLevel1Multiplayer, false, true, 2, true, Value(2), 278},
        StartCase{"versus_computer", ids::kLevel1Single, true, true, 2, true, Value(2), 278},
        StartCase{"solo_endless", ids::kLevel1Endless, true, false, 3, false, Value(0), 277},
        StartCase{"two_player_endless", ids::kLevel1Endless, false, false, 1, true, Value(1), 277},
        StartCase{"short_name_is_not_endless", ids::kLevel6, false, true, 3, true, Value(3), 278},
        StartCase{"mode_not_a_boolean", ids::kLevel1Endless, Value(1), false, 3, true, Value(3), 277}),
    [](const auto& info) { return std::string(info.param.name); });

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", true);
        game.startMatch(ids::kLevel1Multiplayer);
        game.step();
        ASSERT_NE(hud(), nullptr);
    }
    Script* hud() const { return game.engine().sceneBehaviour("HUD"); }
    GameHarness game;
};

TEST_F(Hud, KeepsTheHealthFractions) {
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
    EXPECT_EQ(game.engine().currentSceneId(), ids::kLevel1Multiplayer);
    game.press("Escape");
    game.step(2);
    EXPECT_EQ(game.engine().currentSceneId(), ids::kMenu);
}

TEST_F(Hud, AKilledMonsterIsReplacedThreeToSevenSecondsLater) {
    auto monsters = [&](std::uint64_t since) {
        return game.created(kSlowMonster, since).size() + game.created(kFastMonster, since).size();
    };
    const std::uint64_t since = game.now();
    for (int i = 0; i < 3; ++i) Script::shoutToScene("_customEvent_spawnmobs");
    game.step(299);
    EXPECT_EQ(monsters(since), 0u);
    game.step(401);
    EXPECT_EQ(monsters(since), 3u) << "one monster for every message";
}

TEST(HudEndless, BringsNoMonstersBack) {
    GameHarness game;
    game.startMatch(ids::kLevel1Endless);
    const std::size_t timers = game.engine().pendingTimers();
    Script::shoutToScene("_customEvent_spawnmobs");
    EXPECT_EQ(game.engine().pendingTimers(), timers);
}

}  // namespace
}  // namespace tarvex::test
