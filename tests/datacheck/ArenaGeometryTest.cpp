// The arenas' geometry as the game loads it: every surface a fighter or a monster
// walks on has no overhang lower than 64 px above it, every plank 64 px of room
// over it, every surface a fighter stands on can be reached from the floor and
// left for it with the fighter's real jump, and on the endless and spawner scenes
// the monsters walk the whole floor and no drop leaves one pacing on a ledge.
// The same rules on small maps with the faults they catch: the Tomb and Castle
// layouts as they were before these rules, and a walled-in ledge.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ArenaGeometry.h"
#include "engine/data/XmlGameData.h"
#include "launch/Game.h"
#include "scripts/registry/GameIds.h"

namespace tarvex::datacheck {
namespace {

namespace ids = ::scripts::ids;

XmlGameData& gameData() { return launch::gameDataIn(TARVEX_GAME_DATA_DIR); }

const std::vector<int> kPlankTypes{ids::type::kDropPlatformP1A, ids::type::kDropPlatformP1B};

Jump fighterJump(double gravity) { return jumpOf(gameData().game(), ids::type::kFighter1P1, gravity); }

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

// The fighter's jump, worked out from the data, is what the physics does: a
// fighter jumping from a plank rises that far, to the pixel.
TEST(ArenaGeometry, TheJumpIsTheFightersRealJump) {
    const Jump j = fighterJump(80);
    EXPECT_EQ(j.width, 28);
    EXPECT_EQ(j.height, 40);
    EXPECT_EQ(j.rise, 113) << "a fighter's jump, measured in the game: 113 px";
}

// --- the real arenas ------------------------------------------------------------------------------

enum class Play { Fighters, Monsters, Both };

struct ArenaCase {
    const char* name;
    int scene;
    Play play;
};
void PrintTo(const ArenaCase& c, std::ostream* os) { *os << c.name; }

const ArenaCase kArenas[] = {
    {"Level1single", ids::scene::kLevel1Single, Play::Fighters},
    {"Level2single", ids::scene::kLevel2Single, Play::Fighters},
    {"Level3single", ids::scene::kLevel3Single, Play::Fighters},
    {"Level4single", ids::scene::kLevel4Single, Play::Fighters},
    {"Level5single", ids::scene::kLevel5Single, Play::Fighters},
    {"Level6", ids::scene::kLevel6, Play::Fighters},
    {"Level7", ids::scene::kLevel7, Play::Fighters},
    {"Level1multiplayer", ids::scene::kLevel1Multiplayer, Play::Fighters},
    {"Level2multiplayer", ids::scene::kLevel2Multiplayer, Play::Fighters},
    {"Level3multiplayer", ids::scene::kLevel3Multiplayer, Play::Fighters},
    {"Level4multiplayer", ids::scene::kLevel4Multiplayer, Play::Fighters},
    {"Level5multiplayer", ids::scene::kLevel5Multiplayer, Play::Fighters},
    {"Level1endless", ids::scene::kLevel1Endless, Play::Both},
    {"Level2endless", ids::scene::kLevel2Endless, Play::Both},
    {"Level3endless", ids::scene::kLevel3Endless, Play::Both},
    {"Level4endless", ids::scene::kLevel4Endless, Play::Both},
    {"Level5endless", ids::scene::kLevel5Endless, Play::Both},
    {"single1", ids::scene::kSingle1, Play::Monsters},
    {"single2", ids::scene::kSingle2, Play::Monsters},
    {"single3", ids::scene::kSingle3, Play::Monsters},
    {"single4", ids::scene::kSingle4, Play::Monsters},
    {"single5", ids::scene::kSingle5, Play::Monsters},
    {"Versus5", ids::scene::kVersus5, Play::Monsters},
};

class Arena : public ::testing::TestWithParam<ArenaCase> {
protected:
    void SetUp() override {
        scene = gameData().loadScene(GetParam().scene);
        ASSERT_TRUE(scene);
        ASSERT_FALSE(scene->tileLayers.empty()) << "no tile map";
    }
    ArenaGeometry geometry() const {
        return ArenaGeometry::ofScene(gameData().game(), *scene, kPlankTypes, fighterJump(scene->gravityY));
    }
    std::shared_ptr<const SceneDef> scene;
};

TEST_P(Arena, OverhangsAreFlushOrLeaveRoom) {
    const auto faults = geometry().lowOverhangs();
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_P(Arena, PlanksHaveRoomOverThem) {
    const auto faults = geometry().lowPlanks();
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

class FightersArena : public Arena {};

TEST_P(FightersArena, EverySurfaceIsReachableFromTheFloorAndBack) {
    const auto faults = geometry().cutOff();
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

class MonstersArena : public Arena {};

TEST_P(MonstersArena, MonstersWalkTheWholeFloor) {
    const ArenaGeometry g = geometry();
    std::vector<std::string> faults = g.floorStops();
    std::map<int, std::map<std::string, int>> drops;
    for (const auto& p : scene->points) {
        int n = 0;
        char end[8] = {};
        if (std::sscanf(p.name.c_str(), "monster drop %d %7s", &n, end) == 2) drops[n][end] = static_cast<int>(p.x);
    }
    for (auto& [n, ends] : drops) {
        const auto traps = g.monsterTraps(ends["from"], ends["to"]);
        faults.insert(faults.end(), traps.begin(), traps.end());
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

std::vector<ArenaCase> arenasWith(Play play) {
    std::vector<ArenaCase> out;
    for (const auto& c : kArenas)
        if (c.play == play || c.play == Play::Both) out.push_back(c);
    return out;
}

const auto kArenaName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(GameData, Arena, ::testing::ValuesIn(kArenas), kArenaName);
INSTANTIATE_TEST_SUITE_P(GameData, FightersArena, ::testing::ValuesIn(arenasWith(Play::Fighters)), kArenaName);
INSTANTIATE_TEST_SUITE_P(GameData, MonstersArena, ::testing::ValuesIn(arenasWith(Play::Monsters)), kArenaName);

// --- the rules on maps with faults --------------------------------------------------------------------

// A map of 26 x 18 cells; '#' solid.
std::vector<std::vector<bool>> cells(const std::vector<std::string>& rows) {
    std::vector<std::vector<bool>> out;
    for (const auto& r : rows) {
        std::vector<bool> row;
        for (char ch : r) row.push_back(ch == '#');
        out.push_back(row);
    }
    return out;
}

// The Tomb as it was: the low blocks of row 12 leave 32 px over the floor (the
// pit between them is walled in for a fighter and a monster alike), the planks
// sit 48 px under the ledges, and the ledges above them cannot be reached.
const std::vector<std::string> kOldTomb = {
    "..........................", "..........................", "..........................",
    "..........................", "..........................", "..........#######.........",
    "..........................", "..######..........######..", "..........................",
    "..........................", "..........................", "..........................",
    ".....######....######.....", "..........................", "##########################",
    "##########################", "##########################", "##########################",
};
const std::vector<Plank> kOldTombPlanks = {{64, 304, 96}, {672, 304, 96}};

// The Castle as it was: its planks lie under the corners of the top ledges, 32 px
// below them (the wedge a fighter jams in).
const std::vector<std::string> kOldCastle = {
    "..........................", "..........................", "..........................",
    "..........................", "..........................", "..........................",
    "..........................", "#####................#####", "..........................",
    "..........................", ".........########.........", "..........................",
    "######..............######", "..........................", "..........................",
    "##########################", "##########################", "##########################",
};
const std::vector<Plank> kOldCastlePlanks = {{160, 288, 96}, {576, 288, 96}};

// A ledge between two walls: a monster dropped onto it walks to and fro on it.
const std::vector<std::string> kCup = {
    "..........................", "..........................", "..........................",
    "..........................", "..........................", "..........................",
    "..........................", "..........................", "..........................",
    ".....#....#...............", ".....######...............", "..........................",
    "..........................", "..........................", "##########################",
    "##########################", "##########################", "##########################",
};

enum class Rule { Overhangs, Planks, Reach, FloorWalk, Drops };

struct FaultCase {
    const char* name;
    const std::vector<std::string>* map;
    const std::vector<Plank>* planks;
    Rule rule;
    std::string fault;  // a piece of the first fault reported
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Plank> kNoPlanks;

const FaultCase kFaults[] = {
    {"old_Tomb_overhang", &kOldTomb, &kOldTombPlanks, Rule::Overhangs,
     "the surface at x 160-352, y 448 has 32 px under the overhang above"},
    {"old_Tomb_plank_headroom", &kOldTomb, &kOldTombPlanks, Rule::Planks, "the plank at (64, 304) has 48 px"},
    {"old_Tomb_ledges_out_of_reach", &kOldTomb, &kOldTombPlanks, Rule::Reach,
     "cannot be reached from the floor"},
    {"old_Tomb_monsters_stopped_on_the_floor", &kOldTomb, &kOldTombPlanks, Rule::FloorWalk,
     "are stopped at x 160 192 224 256 288 320 480"},
    {"old_Castle_plank_wedge", &kOldCastle, &kOldCastlePlanks, Rule::Planks, "the plank at (160, 288) has 32 px"},
    {"walled_ledge_keeps_a_monster", &kCup, &kNoPlanks, Rule::Drops, "paces on the tiles surface at x 192-320, y 320"},
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, TheRuleReportsTheFault) {
    const FaultCase& c = GetParam();
    const ArenaGeometry g(cells(*c.map), *c.planks, fighterJump(80));
    std::vector<std::string> faults;
    switch (c.rule) {
        case Rule::Overhangs: faults = g.lowOverhangs(); break;
        case Rule::Planks: faults = g.lowPlanks(); break;
        case Rule::Reach: faults = g.cutOff(); break;
        case Rule::FloorWalk: faults = g.floorStops(); break;
        case Rule::Drops: faults = g.monsterTraps(190, 300); break;
    }
    ASSERT_FALSE(faults.empty()) << "no fault found";
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Maps, Faults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex::datacheck
