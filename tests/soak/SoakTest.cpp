// Two minutes of game time on a level, the players at their controls the whole
// time: running both ways, jumping, ducking, shooting and throwing grenades in
// overlapping rhythms, so that the fighters meet, hit and kill each other (and
// the monsters, where there are any), and the level's crates, guns and effects
// come and go. The levels: two-player versus, the computer opponent in each of
// its tempers (player 1 at the controls, the computer at player 2's), two-player
// endless, and a monster spawner scene. When the match is over (the game has
// moved to another scene, or a fighter has been gone from the level for three
// seconds), a new one starts on the same level.
//
// What must hold all along: nothing throws, the level keeps running or ends
// into a new match, and the live actors and pending timers stay bounded (what
// the scripts create is recycled again). In the checked build the same run is
// watched by AddressSanitizer and UBSan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"

namespace tarvex::test {
namespace {

constexpr int kSteps = 2 * 60 * 100;  // two minutes of 10 ms steps
constexpr int kGoneSteps = 300;       // a fighter missing this long: the match is over
constexpr int kLives = 1;            // so that a death ends the match and a new one starts
constexpr std::size_t kMaxLiveActors = 600;
constexpr std::size_t kMaxPendingTimers = 4000;

// A control held for `length` steps out of every `period`, from `start` on.
struct Rhythm {
    const char* control;
    int period, start, length;
    bool held(int step) const {
        const int at = step % period;
        return at >= start && at < start + length;
    }
};

// Player 1: arrows, L shoots, O throws.
const std::vector<Rhythm> kPlayer1 = {
    {"right", 240, 0, 90}, {"left", 240, 100, 80}, {"up", 45, 0, 6}, {"Down", 700, 600, 50},
    {"L", 25, 0, 3},       {"O", 300, 150, 4},
};
// Player 2: W A S D, F shoots, C throws.
const std::vector<Rhythm> kPlayer2 = {
    {"A", 210, 0, 70}, {"D", 210, 90, 100}, {"W", 53, 10, 5}, {"S", 800, 700, 40}, {"F", 29, 5, 3}, {"C", 340, 60, 4},
};

struct SoakCase {
    const char* name;
    int scene;
    bool onePlayer, versus;  // the match mode, as the main menu leaves it
    int temper;              // the computer opponent's ("player2AI"), which plays player 2; 0: a second player
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, TwoMinutesOfBothPlayersAtTheControls) {
    const SoakCase& c = GetParam();
    GameHarness game;
    auto startMatch = [&] {
        GameHarness::setAttr("1player", c.onePlayer);
        GameHarness::setAttr("Versusmode", c.versus);
        GameHarness::setAttr("Lives", kLives);
        if (c.temper) GameHarness::setAttr("player2AI", c.temper);
        game.startMatch(c.scene);
    };
    std::vector<Rhythm> rhythms = kPlayer1;
    if (!c.temper) rhythms.insert(rhythms.end(), kPlayer2.begin(), kPlayer2.end());
    startMatch();
    ASSERT_EQ(game.engine().currentSceneId(), c.scene);
    ASSERT_NE(game.fighter(1), nullptr);
    ASSERT_NE(game.fighter(2), nullptr);

    int matches = 1, stepsWithBothFighters = 0, stepsWithoutOne = 0;
    std::size_t mostActors = 0, mostTimers = 0;
    for (int s = 0; s < kSteps; ++s) {
        for (const Rhythm& r : rhythms) {
            const bool now = r.held(s), before = s > 0 && r.held(s - 1);
            if (now && !before) game.press(r.control);
            if (!now && before) game.release(r.control);
        }
        ASSERT_NO_THROW(game.step()) << "step " << s;

        Engine& e = game.engine();
        const bool bothThere = e.currentSceneId() == c.scene && game.fighter(1) && game.fighter(2);
        stepsWithBothFighters += bothThere;
        stepsWithoutOne = bothThere ? 0 : stepsWithoutOne + 1;
        if (!e.isTransitioning() && (e.currentSceneId() != c.scene || stepsWithoutOne >= kGoneSteps)) {
            game.releaseAll();
            startMatch();
            ASSERT_EQ(e.currentSceneId(), c.scene) << "step " << s;
            ++matches;
            stepsWithoutOne = 0;
        }
        if (s % 100 == 0) {
            const std::size_t live = std::count_if(e.actors().begin(), e.actors().end(),
                                                   [](const Actor* a) { return a->isAlive(); });
            mostActors = std::max(mostActors, live);
            mostTimers = std::max(mostTimers, e.pendingTimers());
            ASSERT_LE(live, kMaxLiveActors) << "step " << s;
            ASSERT_LE(e.pendingTimers(), kMaxPendingTimers) << "step " << s;
        }
    }
    // The players really fought: most of the time both were on the level.
    EXPECT_GT(stepsWithBothFighters, kSteps / 2);
    RecordProperty("matches", matches);
    RecordProperty("most_live_actors", static_cast<int>(mostActors));
    RecordProperty("most_pending_timers", static_cast<int>(mostTimers));
    std::printf("%s: %d match(es), at most %zu live actors and %zu pending timers\n", c.name, matches, mostActors,
                mostTimers);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Soak,
    ::testing::Values(SoakCase{"Level1multiplayer", scene::kLevel1Multiplayer, false, true, 0},
                      SoakCase{"Level4multiplayer", scene::kLevel4Multiplayer, false, true, 0},
                      SoakCase{"Level1single_timid", scene::kLevel1Single, true, true, 1},
                      SoakCase{"Level1single_split", scene::kLevel1Single, true, true, 2},
                      SoakCase{"Level1single_agro", scene::kLevel1Single, true, true, 3},
                      SoakCase{"Level4single_timid", scene::kLevel4Single, true, true, 1},
                      SoakCase{"Level4single_split", scene::kLevel4Single, true, true, 2},
                      SoakCase{"Level4single_agro", scene::kLevel4Single, true, true, 3},
                      SoakCase{"Level1Endless_two_players", scene::kLevel1Endless, false, false, 0},
                      SoakCase{"single1_spawner", scene::kSingle1, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex::test
