// The endless levels' monster drops, the count that caps them, the horde counters
// and the greying of player 2's display in solo endless. (The crates and health
// bars they share with the other levels are in LevelSceneTest.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../game/MonsterArena.h"
#include "LevelGame.h"
#include "launch/Game.h"
#include "tests/TestNames.h"

namespace tarvex::test::levels {
namespace {

using namespace monsters;

// A step is 10 ms, so times in these tests turn into steps by the hundred per second: 12 s is 1200
// steps, three turns after the start.
constexpr int kDropSteps = 400;  // a turn of the drop cycle every 4000 ms
constexpr double kDropY = -100;

// The monsters dropped above the top edge since the scene's start, or after step
// `since`; oldest first.
std::vector<Created> drops(const GameHarness& game, std::optional<std::uint64_t> since = std::nullopt) {
    // The height tells drops from monsters a test places itself: drops appear at about y -100, the
    // placed ones at y 100 or 150, so -50 parts them with room to spare.
    std::vector<Created> out;
    for (int t : {type::kSlowMonster, type::kFastMonster})
        for (const Created& c : since ? game.created(t, *since) : game.everCreated(t))
            if (c.y < -50) out.push_back(c);
    // The records were gathered one type after the other, so they are put back in order of time
    // here. The stable sort keeps slow before fast where both share a step.
    std::stable_sort(out.begin(), out.end(), [](const Created& a, const Created& b) { return a.step < b.step; });
    return out;
}

// The place in the cycle that the next drop will use, from 1 to 10. A drop takes its kind from
// this value and then moves it on.
double switchOf(GameHarness& game) { return sceneScript(game)->getAttribute("_switch").asNumber(); }
void setSwitch(GameHarness& game, double v) { sceneScript(game)->setAttribute("_switch", v); }

int liveMonsters(GameHarness& game) {
    return static_cast<int>(game.live(type::kSlowMonster).size() + game.live(type::kFastMonster).size());
}

// Whole x positions with both ends included: {324, 460} stands for 137 places.
struct DropRange {
    int from, to;
};
struct EndlessCase {
    const char* name;
    int scene;
    DropRange side1;  // a side draw of 1, or the one range
    DropRange side2;  // a side draw of 2; {0, 0}: one range only
    int layer;
};
// GoogleTest calls this to print a failing parameter, so the report shows the level's name instead
// of the raw bytes of the struct.
void PrintTo(const EndlessCase& c, std::ostream* os) { *os << c.name; }

// A level with one range has {0, 0} as its second, and the tests recognise that by `to` not being
// above 0. A real second range must therefore end above 0.
const EndlessCase kEndless[] = {
    {"Level1endless", scene::kLevel1Endless, {324, 460}, {0, 0}, Script::FRONT},
    {"Level2endless", scene::kLevel2Endless, {510, 630}, {190, 310}, Script::FRONT},
    {"Level3endless", scene::kLevel3Endless, {440, 600}, {25, 160}, Script::FRONT},
    {"Level4endless", scene::kLevel4Endless, {370, 470}, {0, 0}, Script::FRONT},
    {"Level5endless", scene::kLevel5Endless, {720, 820}, {15, 115}, Script::MIDDLE},
};

// A two-player endless match on the level, without crates.
class EndlessLevel : public ::testing::TestWithParam<EndlessCase> {
protected:
    // Mode and line-up are set before the scene starts, since the first drop already comes with
    // the start, at step 0. In solo endless the line-up has 0 in the second place and the extra
    // flag. The assertion leaves only this method when it fails; the calling test goes on.
    void start(Mode mode = kTwoPlayerEndless) {
        setMode(mode);
        launch::queueMatch(game.engine(), mode.onePlayer ? launch::LineUp{1, 0, true} : launch::LineUp{1, 1});
        game.startScene(GetParam().scene);
        ASSERT_NE(sceneScript(game), nullptr);
        game.removeAll(type::kCrate);
    }
    GameHarness game;
};

// The drops fall at steps 0, 400, 800 and 1200. After 1199 steps there must be three, and one
// single step more brings the fourth, which pins the turn to its exact step and not just to a
// rough interval.
TEST_P(EndlessLevel, DropsAMonsterAtTheStartAndEvery4000msAboveTheTopEdge) {
    const EndlessCase& c = GetParam();
    start();
    auto first = drops(game);
    ASSERT_EQ(first.size(), 1u) << "one monster at the start";
    EXPECT_EQ(first[0].step, 0u);
    game.step(3 * kDropSteps - 1);
    EXPECT_EQ(drops(game).size(), 3u) << "not before 12 s";
    game.step();
    auto all = drops(game);
    ASSERT_EQ(all.size(), 4u);
    const int layer = layerIdOf(game, c.layer);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("drop " + std::to_string(i));
        EXPECT_EQ(all[i].step, i * kDropSteps);
        EXPECT_EQ(all[i].layer, layer);
        // Seen at the end of its step: on the scene's start before any step, later
        // after the physics step that follows the timers (a pixel of walking at most).
        EXPECT_NEAR(all[i].y, kDropY, 0.2);
        // The monster may have walked up to a pixel before it is seen, so each range is widened by
        // one at both ends: on Level2endless 509 to 631 or 189 to 311 passes. The test on `to`
        // keeps the {0, 0} of a one-sided level from accepting an x near 0.
        const double x = all[i].x;
        const bool inRange1 = x >= c.side1.from - 1 && x <= c.side1.to + 1;
        const bool inRange2 = c.side2.to > 0 && x >= c.side2.from - 1 && x <= c.side2.to + 1;
        EXPECT_TRUE(inRange1 || inRange2) << "x " << x;
    }
}

// Every drop's side is drawn first (2: the side 2 range), then x within the range;
// both ends of every range come up.
TEST_P(EndlessLevel, DropsWithinTheLevelsRangesAndReachesTheirEnds) {
    const EndlessCase& c = GetParam();
    start();
    // The start drop goes, and each round below recycles its own monster, so the arena doesn't
    // fill up over the 3000 spawns.
    game.removeAll(type::kSlowMonster);
    game.removeAll(type::kFastMonster);
    Script* script = sceneScript(game);
    const bool twoSided = c.side2.to > 0;
    struct Seen {
        // The limits start the wrong way round, so the first x seen replaces both of them.
        int low = 100000, high = -100000, count = 0;
    } seen[2];
    for (int i = 0; i < 3000; ++i) {
        int side = 1;
        if (twoSided) {
            // This is a copy of the engine's generator: drawing from it foretells the side without
            // using up a number of the real one. It holds only while the side is the first thing
            // the spawn draws, with this same distribution; another draw put before it would break
            // the forecast.
            std::mt19937 next = game.engine().rng();  // what the next side draw gives
            side = std::uniform_int_distribution<int>(1, 2)(next);
        }
        script->callCustomEvent("_customEvent_spawn");
        // Must be read straight after the event, before something else is created.
        Actor* m = Script::getLastCreatedActor();
        ASSERT_NE(m, nullptr);
        // The cast drops a fraction, so comparing it with the exact value proves that there was
        // none.
        const int x = static_cast<int>(m->getXExact());
        ASSERT_EQ(x, m->getXExact()) << "a whole pixel";
        const DropRange& r = side == 2 ? c.side2 : c.side1;
        ASSERT_GE(x, r.from) << "side " << side;
        ASSERT_LE(x, r.to) << "side " << side;
        Seen& s = seen[side - 1];
        s.low = std::min(s.low, x);
        s.high = std::max(s.high, x);
        ++s.count;
        Script::recycleActor(m);
    }
    // With 3000 draws over 137 places, each place of Level1endless comes up about 22 times, and
    // with two sides about 1500 draws still give some 10 or more for each place. An end that is
    // never reached thus points to a wrong range, not to bad luck.
    EXPECT_EQ(seen[0].low, c.side1.from);
    EXPECT_EQ(seen[0].high, c.side1.to);
    if (twoSided) {
        EXPECT_EQ(seen[1].low, c.side2.from);
        EXPECT_EQ(seen[1].high, c.side2.to);
        // An even draw gives each side about 1500 with a spread of about 27, so 1200 leaves ample
        // room for chance and still catches a lopsided choice.
        EXPECT_GT(seen[0].count, 1200);
        EXPECT_GT(seen[1].count, 1200);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EndlessLevel, ::testing::ValuesIn(kEndless), testnames::ByName());

// --- the cycle of slow and fast monsters --------------------------------------------------------

class DropCycle : public ::testing::Test {
protected:
    void SetUp() override {
        setMode(kTwoPlayerEndless);
        game.startMatch(scene::kLevel1Endless, 0, 0);
        game.removeAll(type::kCrate);
    }
    // Runs to the next turn of the cycle; the type it dropped, or 0.
    int nextDrop() {
        // Steps to the next multiple of 400, not by a fixed 400: from step 400 that is a full 400
        // steps, from step 500 it is 300. Taking `since` first keeps earlier drops out of the
        // result.
        const std::uint64_t since = game.now();
        game.step(static_cast<int>(kDropSteps - game.now() % kDropSteps));
        auto d = drops(game, since);
        // Two or more drops in one turn also give 0, so a doubled drop fails the caller's
        // comparison just as a missing one does.
        return d.size() == 1 ? d[0].type : 0;
    }
    GameHarness game;
};

// The value before the drop decides the kind: 1 to 5 slow, 6 to 10 fast. The rows take both edges
// of each half, and the last one shows the wrap from 10 back to 1.
TEST_F(DropCycle, SwitchPicksTheKindAndMovesOn) {
    struct Row {
        double before;
        int dropped;
        double after;
    };
    for (const Row& r : {Row{1, type::kSlowMonster, 2}, Row{5, type::kSlowMonster, 6},
                         Row{6, type::kFastMonster, 7}, Row{9, type::kFastMonster, 10},
                         Row{10, type::kFastMonster, 1}}) {
        SCOPED_TRACE("switch " + std::to_string(r.before));
        setSwitch(game, r.before);
        EXPECT_EQ(nextDrop(), r.dropped);
        EXPECT_DOUBLE_EQ(switchOf(game), r.after);
    }
}

// Starting at 10, the first drop is fast and wraps to 1; places 1 to 5 then give five slow ones
// and 6 to 10 five fast ones. With the start drop that makes 12 monsters at most, well below the
// cap of 20, which would otherwise halt the cycle.
TEST_F(DropCycle, FromTenOneFastThenFiveSlowThenFiveFast) {
    setSwitch(game, 10);
    std::vector<int> kinds;
    for (int i = 0; i < 11; ++i) kinds.push_back(nextDrop());
    const int S = type::kSlowMonster, F = type::kFastMonster;
    EXPECT_EQ(kinds, (std::vector<int>{F, S, S, S, S, S, F, F, F, F, F}));
}

TEST(DropCycleStart, IsARandomPlaceOfTheCycle) {
    std::set<double> starts;
    // Every seed gets a game of its own, because the starting place is drawn once, when the scene
    // starts. A fixed list of seeds keeps the outcome the same from run to run.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        GameHarness other(seed);
        setMode(kTwoPlayerEndless);
        other.startMatch(scene::kLevel1Endless, 0, 0);
        const double after = switchOf(other);  // moved on by the first drop
        ASSERT_GE(after, 1);
        ASSERT_LE(after, 10);
        auto first = drops(other);
        ASSERT_EQ(first.size(), 1u);
        // Undoes the move made by the first drop: 7 means it was dropped from place 6, a fast one,
        // and 1 means it came from 10.
        const double before = after == 1 ? 10 : after - 1;
        EXPECT_EQ(first[0].type, before <= 5 ? type::kSlowMonster : type::kFastMonster);
        starts.insert(before);
    }
    EXPECT_EQ(starts.size(), 10u) << "every place of the cycle can start it";
}

// --- the cap of 20 -------------------------------------------------------------------------------

TEST_F(DropCycle, TwentyMonstersAreTheCapUntilOneGoes) {
    // The start drop is the first of the twenty, so turn 19 brings the last: one step before 7600
    // there are 19, at step 7600 there are 20.
    game.step(19 * kDropSteps - 1);
    EXPECT_EQ(drops(game).size(), 19u);
    game.step();
    EXPECT_EQ(drops(game).size(), 20u) << "the 20th at 76 s";
    const double atCap = switchOf(game);
    game.step(10 * kDropSteps);
    EXPECT_EQ(drops(game).size(), 20u) << "never a 21st";
    EXPECT_EQ(liveMonsters(game), 20);
    EXPECT_DOUBLE_EQ(switchOf(game), atCap) << "a turn at the cap drops nothing and moves nothing";
    EXPECT_DOUBLE_EQ(sceneScript(game)->getAttribute("_count").asNumber(), 20);

    // One goes: the next turn drops again.
    game.step(100);
    // The 100 steps before this put the removal in the middle of a turn, which shows that the free
    // place is filled at the next turn and not at once. Either kind will do, as the cap counts
    // both together.
    Script::recycleActor(game.live(type::kSlowMonster).empty() ? game.live(type::kFastMonster).front()
                                                               : game.live(type::kSlowMonster).front());
    // The game is now 100 steps into a turn, so 300 are left. The earlier twenty drops lie before
    // `since` and stay out of the list.
    const std::uint64_t since = game.now();
    game.step(static_cast<int>(kDropSteps - game.now() % kDropSteps));
    auto again = drops(game, since);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].step % kDropSteps, 0u);
    EXPECT_EQ(liveMonsters(game), 20);
}

TEST_F(DropCycle, TheCountIsOfLiveMonstersOfBothKinds) {
    // From the second turn on, the count is made just before the drop.
    game.step(kDropSteps);
    // Clears the monsters of the first two turns, so that only those placed below enter the count.
    game.removeAll(type::kSlowMonster);
    game.removeAll(type::kFastMonster);
    for (int i = 0; i < 7; ++i) makeMonster(type::kSlowMonster, 100 + 20 * i, 100);
    for (int i = 0; i < 5; ++i) makeMonster(type::kFastMonster, 100 + 20 * i, 150);
    Actor* dying = makeMonster(type::kSlowMonster, 600, 100);
    setController(dying, "_dead", true);  // dying, not yet gone: it counts
    Script::recycleActor(makeMonster(type::kFastMonster, 600, 150));
    game.step(kDropSteps);
    // Seven slow, five fast and the dying one make 13. The recycled monster is gone, and the one
    // this turn drops comes too late to be counted.
    EXPECT_DOUBLE_EQ(sceneScript(game)->getAttribute("_count").asNumber(), 13);
}

// --- the horde counters ---------------------------------------------------------------------------

struct Text {
    std::string text;
    double x, y;
    double width;
};

// What the scene draws in the score font.
std::vector<Text> scoreTexts(GameHarness& game) {
    // Runs the drawing listeners into a separate list of commands, so the texts can be read
    // without taking a step. The font measures in scaled pixels; dividing by the scale puts the
    // width in the same units as x.
    G g;
    game.engine().runDrawingListeners(g);
    std::vector<Text> out;
    for (const DrawCommand& d : g.commands())
        if (d.kind == DrawCommand::Kind::Text && d.font && d.font->id == font::kScore)
            out.push_back({d.text, d.x, d.y, d.font->getTextWidth(d.text) / Engine::SCALE});
    return out;
}

// The attributes are kept as `Value`, not bool or int, so a case can also leave one unset or give
// it another type.
struct CounterCase {
    const char* name;
    Value onePlayer;
    Value kills1, kills2;
    std::vector<std::string> texts;  // player 1's, then player 2's
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class HordeCounters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(HordeCounters, PlayerOneAtTheTopLeftAndPlayerTwoEndingAt822) {
    const CounterCase& c = GetParam();
    GameHarness game;
    setMode(kTwoPlayerEndless);
    game.startMatch(scene::kLevel1Endless, 0, 0);
    // Set after the start and read back with no step between, so the counters must take the values
    // at the moment they draw.
    GameHarness::setAttr("1player", c.onePlayer);
    GameHarness::setAttr("Hordecount1", c.kills1);
    GameHarness::setAttr("Hordecount2", c.kills2);
    auto texts = scoreTexts(game);
    ASSERT_EQ(texts.size(), c.texts.size());
    EXPECT_EQ(texts[0].text, c.texts[0]);
    EXPECT_DOUBLE_EQ(texts[0].x, 10);
    EXPECT_DOUBLE_EQ(texts[0].y, 66);
    // Player 2's text is aligned by its right end: a longer number such as 123 starts further left
    // than 7, but both end at 822. The check on the width makes sure the text was really measured.
    if (texts.size() > 1) {
        EXPECT_EQ(texts[1].text, c.texts[1]);
        EXPECT_GT(texts[1].width, 0);
        EXPECT_DOUBLE_EQ(texts[1].x + texts[1].width, 822);
        EXPECT_DOUBLE_EQ(texts[1].y, 66);
    }

    sceneScript(game)->setEnabled(false);
    EXPECT_TRUE(scoreTexts(game).empty()) << "switched off, it draws nothing";
}

// Only a plain false brings up player 2's counter. An unset value and the number 0 hide it just as
// true does, so the last two cases expect a single text.
INSTANTIATE_TEST_SUITE_P(
    Modes, HordeCounters,
    ::testing::Values(CounterCase{"two_players_start", false, 0, 0, {"0", "0"}},
                      CounterCase{"two_players_one_digit", false, 3, 7, {"3", "7"}},
                      CounterCase{"two_players_three_digits", false, 45, 123, {"45", "123"}},
                      CounterCase{"solo", true, 12, 5, {"12"}},
                      CounterCase{"one_player_missing", Value(), 2, 9, {"2"}},
                      CounterCase{"one_player_a_number", 0, 2, 9, {"2"}}),
    testnames::ByName());

// --- solo endless: player 2's display greyed -------------------------------------------------------

struct GreyCase {
    const char* name;
    Mode mode;
    bool greyed;
};
void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }

class Player2Display : public ::testing::TestWithParam<GreyCase> {};

// No step is taken after the start, so the grey must already be there when the scene begins. Every
// endless level is run in both modes.
TEST_P(Player2Display, IsGreyedAtTheStartOnlyInSoloEndless) {
    const GreyCase& c = GetParam();
    for (const EndlessCase& level : kEndless) {
        SCOPED_TRACE(level.name);
        GameHarness game;
        setMode(c.mode);
        launch::queueMatch(game.engine(), c.mode.onePlayer ? launch::LineUp{1, 0, true} : launch::LineUp{1, 1});
        game.startScene(level.scene);
        // Both colour and amount must match exactly; a different tint doesn't pass as grey.
        auto isGrey = [](Actor* a) {
            return a->tint().has_value() && a->tint()->colour == 0x666666u && a->tint()->amount == 0.95;
        };
        for (int t : {type::kGrenadeCounterP2, type::kLivesCounterP2, type::kHudIconBP2, type::kAmmoBarP2,
                      type::kHudIconAP2}) {
            auto actors = game.live(t);
            ASSERT_EQ(actors.size(), 1u) << "type " << t;
            EXPECT_EQ(isGrey(actors[0]), c.greyed) << "type " << t;
        }
        // Player 1's displays must have no tint at all in either mode, which is stricter than not
        // being grey.
        for (int t : {type::kGrenadeCounterP1, type::kLivesCounterP1, type::kHudIconBP1, type::kAmmoBarP1,
                      type::kHudIconAP1}) {
            for (Actor* a : game.live(t)) EXPECT_FALSE(a->tint().has_value()) << "type " << t;
        }
        int portraits = 0;
        // Both portraits are of the same type here, even in solo, so only their place tells them
        // apart: the one beyond x 300 is player 2's and is the only one that may be grey.
        for (Actor* p : game.live(type::kPortrait1)) {
            ++portraits;
            EXPECT_EQ(isGrey(p), c.greyed && p->getX() > 300) << "portrait at x " << p->getX();
        }
        EXPECT_EQ(portraits, 2) << "player 1's and the one in player 2's place";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Player2Display,
                         ::testing::Values(GreyCase{"solo_endless", kSoloEndless, true},
                                           GreyCase{"two_player_endless", kTwoPlayerEndless, false}),
                         testnames::ByName());

}  // namespace
}  // namespace tarvex::test::levels
