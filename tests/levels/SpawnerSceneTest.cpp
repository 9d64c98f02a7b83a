// The monster spawner scenes: slow monsters dropped every 4000 ms from the start
// while fewer than 20 live slow ones were counted, the count of live slow monsters
// every 4000 ms, and the two scenes that drop nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../game/MonsterArena.h"
#include "LevelGame.h"
#include "tests/TestNames.h"

namespace tarvex::test::levels {
namespace {

using namespace monsters;

// Runs each parameter scene in its own GameHarness and compares the monsters it creates with the
// case: Spawner for scenes that drop, IdleSpawner for those that do not. Time is moved on with
// game.step at 10 ms a step, so these 400 steps are one 4000 ms turn. Drops are read from the
// record of creations, which keeps removed monsters too, while the cap works on the last count of
// live ones in _count. Spawner tests that place or spawn monsters themselves first remove the one
// dropped at the start.
constexpr int kDropSteps = 400;

// The slow monsters dropped above the top edge, the scene's start included.
std::vector<Created> slowDrops(const GameHarness& game) {
    std::vector<Created> out;
    // The height tells the scene's drops, at about y -100, from the monsters the tests place at y
    // 100.
    for (const Created& c : game.everCreated(type::kSlowMonster))
        if (c.y < -50) out.push_back(c);
    return out;
}

double countOf(GameHarness& game) { return sceneScript(game)->getAttribute("_count").asNumber(); }

struct SpawnerCase {
    const char* name;
    int scene;
    // Both ends belong to the range: 324, 460 accepts 324 and 460 themselves.
    int from1, to1;  // a side draw of 1, or the one range
    int from2, to2;  // a side draw of 2; 0, 0: one range only
    int layer;
};
void PrintTo(const SpawnerCase& c, std::ostream* os) { *os << c.name; }

class Spawner : public ::testing::TestWithParam<SpawnerCase> {
protected:
    void SetUp() override {
        game.startScene(GetParam().scene);
        // A fatal failure here keeps the test body from running, so the tests use the script
        // without checking it again.
        ASSERT_NE(sceneScript(game), nullptr);
    }
    // The slack widens both ends: with 1, the range 30 to 80 accepts 29 to 81. The to2 test keeps
    // an unused 0, 0 range from accepting an x near 0.
    bool inRanges(double x, double slack = 0) const {
        const SpawnerCase& c = GetParam();
        return (x >= c.from1 - slack && x <= c.to1 + slack) ||
               (c.to2 > 0 && x >= c.from2 - slack && x <= c.to2 + slack);
    }
    GameHarness game;
};

TEST_P(Spawner, DropsASlowMonsterAtTheStartAndEvery4000ms) {
    const SpawnerCase& c = GetParam();
    game.step(2 * kDropSteps);
    auto drops = slowDrops(game);
    // 800 steps hold the drop of the start and two turns, at steps 0, 400 and 800. The size must
    // be fatal, or the loop could pass over too few drops.
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_TRUE(game.everCreated(type::kFastMonster).empty());
    for (size_t i = 0; i < drops.size(); ++i) {
        SCOPED_TRACE("drop " + std::to_string(i));
        EXPECT_EQ(drops[i].step, i * kDropSteps);
        EXPECT_NEAR(drops[i].y, -100, 0.2);
        EXPECT_TRUE(inRanges(drops[i].x, 1)) << "x " << drops[i].x;
        EXPECT_EQ(drops[i].layer, layerIdOf(game, c.layer));
    }
}

// Calls the drop event directly instead of waiting for turns. No step runs in the loop, so the
// timers add no monsters and the last created actor is the one just dropped.
TEST_P(Spawner, DropsWithinItsRangesAndReachesTheirEnds) {
    const SpawnerCase& c = GetParam();
    game.removeAll(type::kSlowMonster);
    Script* script = sceneScript(game);
    // Start values outside the ranges: a range that is never drawn keeps them and fails the
    // comparisons at the end.
    int low1 = 100000, high1 = -1, low2 = 100000, high2 = -1;
    // Enough draws to meet both ends: if the 137 values from 324 to 460 are equally likely, a
    // given end is missed in all 2000 about once in two million runs.
    for (int i = 0; i < 2000; ++i) {
        script->callCustomEvent("_customEvent_spawn");
        Actor* m = Script::getLastCreatedActor();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->getType()->ID(), type::kSlowMonster);
        const int x = static_cast<int>(m->getXExact());
        ASSERT_TRUE(inRanges(x)) << "x " << x;
        if (x <= c.to1 && x >= c.from1) {
            low1 = std::min(low1, x);
            high1 = std::max(high1, x);
        } else {
            low2 = std::min(low2, x);
            high2 = std::max(high2, x);
        }
        // Recycled at once, so the live slow monsters never pile up towards the cap of 20.
        Script::recycleActor(m);
    }
    EXPECT_EQ(low1, c.from1);
    EXPECT_EQ(high1, c.to1);
    if (c.to2 > 0) {
        EXPECT_EQ(low2, c.from2);
        EXPECT_EQ(high2, c.to2);
    }
}

TEST_P(Spawner, TwentySlowMonstersHoldTheDropsBackButFastOnesDoNot) {
    game.removeAll(type::kSlowMonster);
    for (int i = 0; i < 20; ++i) makeMonster(type::kSlowMonster, 100 + 30 * i, 100);
    game.step(kDropSteps);  // the first turn drops against the count of the start, then the count
    EXPECT_DOUBLE_EQ(countOf(game), 21);
    // This is 2: the drop of the start, though removed since, and the one that made the count 21.
    const size_t before = slowDrops(game).size();
    game.step(3 * kDropSteps);
    EXPECT_EQ(slowDrops(game).size(), before) << "no drop while 20 or more are counted";

    game.removeAll(type::kSlowMonster);
    for (int i = 0; i < 20; ++i) makeMonster(type::kFastMonster, 100 + 30 * i, 100);
    game.step(kDropSteps);
    EXPECT_DOUBLE_EQ(countOf(game), 0) << "fast monsters are not counted";
    EXPECT_EQ(slowDrops(game).size(), before + 1) << "the drops go on";
}

TEST_P(Spawner, ReachesTwentyBy76sWithoutKillsAndNoMore) {
    // The drop of the start and 19 turns make 20. The five turns after that must add none, and the
    // live number shows that no monster was lost meanwhile.
    game.step(19 * kDropSteps);
    EXPECT_EQ(slowDrops(game).size(), 20u);
    game.step(5 * kDropSteps);
    EXPECT_EQ(slowDrops(game).size(), 20u);
    EXPECT_EQ(game.live(type::kSlowMonster).size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(DroppingScenes, Spawner,
                         ::testing::Values(SpawnerCase{"single1", scene::kSingle1, 324, 460, 0, 0, Script::FRONT},
                                           SpawnerCase{"single4", scene::kSingle4, 450, 550, 0, 0, Script::FRONT},
                                           SpawnerCase{"single5", scene::kSingle5, 30, 80, 715, 775, Script::BACK},
                                           SpawnerCase{"Versus5", scene::kVersus5, 30, 80, 715, 775, Script::BACK}),
                         testnames::ByName());

struct IdleCase {
    const char* name;
    int scene;
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleSpawner : public ::testing::TestWithParam<IdleCase> {};

// single2's drop does nothing; single3's asks for another turn only at the cap, so
// its cycle ends at the start. Both still count.
TEST_P(IdleSpawner, NeverDropsButCounts) {
    GameHarness game;
    game.startScene(GetParam().scene);
    ASSERT_NE(sceneScript(game), nullptr);
    // Checked before any step, while a waiting drop would still show as a second timer.
    EXPECT_EQ(game.engine().pendingTimers(), 1u) << "only the count's timer";
    for (int i = 0; i < 3; ++i) makeMonster(type::kSlowMonster, 100 + 50 * i, 100);
    makeMonster(type::kFastMonster, 400, 100);
    game.step(kDropSteps);
    EXPECT_DOUBLE_EQ(countOf(game), 3);
    // Five more turns with 3 slow monsters, far below the cap, so the cap cannot be what holds the
    // drops back.
    game.step(5 * kDropSteps);
    EXPECT_TRUE(slowDrops(game).empty());
    EXPECT_EQ(game.live(type::kSlowMonster).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(EmptyDrops, IdleSpawner,
                         ::testing::Values(IdleCase{"single2", scene::kSingle2}, IdleCase{"single3", scene::kSingle3}),
                         testnames::ByName());

}  // namespace
}  // namespace tarvex::test::levels
