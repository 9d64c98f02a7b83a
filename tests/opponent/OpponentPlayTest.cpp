// The opponent plays: three minutes of game time against the computer on each of
// the five versus-computer levels, player 1 standing where it lands or playing
// a fixed rhythm of walking, jumping and firing. At the split and the aggressive
// tempers the opponent never stands still (under 5 px of movement and no shot)
// for more than 10 s, and the aggressive one takes a life off a player who only
// stands; the timid one may wait while the player is on another height, but
// never more than 30 s against a player who moves.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OpponentMatch.h"

namespace tarvex::test::opponent {
namespace {

constexpr double kMatchMs = 3 * 60 * 1000;

struct Level {
    const char* name;
    int scene;
};
const Level kLevels[] = {{"Level1", scene::kLevel1Single},
                         {"Level2", scene::kLevel2Single},
                         {"Level3", scene::kLevel3Single},
                         {"Level4", scene::kLevel4Single},
                         {"Level5", scene::kLevel5Single}};

struct MatchCase {
    std::string name;
    int scene;
    int temper;
    Player player;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

std::vector<MatchCase> matches() {
    std::vector<MatchCase> out;
    for (const Level& l : kLevels) {
        for (int temper : {1, 2, 3})
            for (Player p : {Player::Standing, Player::Pacing, Player::Roaming}) {
                if (temper == 1 && p == Player::Standing) continue;  // timid play may wait for good
                out.push_back({std::string(l.name) + "_temper" + std::to_string(temper) + "_" + nameOf(p), l.scene,
                               temper, p});
            }
    }
    return out;
}

class ThreeMinutes : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ThreeMinutes, TheOpponentPlays) {
    const MatchCase& c = GetParam();
    const Seen seen = playMatch(c.scene, c.temper, c.player, kMatchMs);
    ASSERT_TRUE(seen.ran) << "the match ended early";
    RecordProperty("longest_idle_ms", static_cast<int>(seen.longestIdleS * 1000));
    RecordProperty("lives_taken", seen.livesTaken);
    RecordProperty("no_ammunition_ms", static_cast<int>(seen.noAmmoS * 1000));
    RecordProperty("crates", seen.cratesTaken);
    const double longestWait = c.temper == 1 ? 30 : 10;
    EXPECT_LE(seen.longestIdleS, longestWait) << ::testing::PrintToString(seen);
    if (c.temper == 3 && c.player == Player::Standing) {
        EXPECT_GE(seen.livesTaken, 1) << "a player who only stands loses a life: " << ::testing::PrintToString(seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ThreeMinutes, ::testing::ValuesIn(matches()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvex::test::opponent
