// The game data as the game reads it: every scene of assets/data loaded into an
// engine with the game's scripts, the Box2D physics and the headless devices and
// run for a few seconds of game time without a single logged warning; the scene
// actors the scripts address, with the animations they set; the points where the
// scripts put fighters, crates, health boxes and monsters, on the loaded tile
// maps; and the generated pictures and fonts of the build tree against the sizes
// the data gives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SaveRecord.h"
#include "engine/core/Script.h"
#include "engine/data/XmlGameData.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "launch/Game.h"
#include "scripts/levels/EndlessLevelScript.h"
#include "scripts/levels/LevelTemplateScript.h"
#include "scripts/levels/MonsterSpawnerScript.h"
#include "scripts/registry/ArenaPoints.h"
#include "scripts/registry/GameIds.h"
#include "scripts/registry/MyAssets.h"
#include "scripts/setup/SetupTables.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace tarvex::datacheck {
namespace {

namespace ids = ::scripts::ids;
namespace setup = scripts::setup;
namespace arena = scripts::arena;
namespace levels = scripts::levels;

// Script classes that the data names but that are not written yet. The engine
// logs "Warning: no script class <name>" once per scene for each; those lines,
// and only those, are let through. The list shrinks as the classes land: a class
// that exists is reported by NotYetWrittenClassesAreReallyMissing below, so that
// its entry goes and its scenes are checked for good.
const std::set<std::string> kNotYetWritten = {
};

XmlGameData& gameData() { return launch::gameDataIn(TARVEX_GAME_DATA_DIR); }

// --- the scene table -------------------------------------------------------------------------

enum class Kind {
    Screen,     // menus and other front-end screens
    Selection,  // the match setup screens
    Computer,   // arena: player 1 against the computer
    Versus,     // arena: two-player versus
    Endless,    // arena with monsters dropping in
    Spare,      // Level6 and Level7: arenas no scene switch leads to
    Spawner,    // monster spawners no scene switch leads to
};

struct SceneCase {
    int id;
    const char* name;
    Kind kind;
    int level;  // 1-5 for the arenas of the five levels, else 0
};

const SceneCase kScenes[] = {
    {ids::scene::kLevel1Single, "Level1single", Kind::Computer, 1},
    {ids::scene::kStart, "Start", Kind::Screen, 0},
    {ids::scene::kLevel2Single, "Level2single", Kind::Computer, 2},
    {ids::scene::kTwoPlayerSelection, "SelectionScreen", Kind::Selection, 0},
    {ids::scene::kLevel3Single, "Level3single", Kind::Computer, 3},
    {ids::scene::kLevel4Single, "Level4single", Kind::Computer, 4},
    {ids::scene::kLevel5Single, "Level5single", Kind::Computer, 5},
    {ids::scene::kLevel6, "Level6", Kind::Spare, 0},
    {ids::scene::kMenu, "Menu", Kind::Screen, 0},
    {ids::scene::kTutorialSingle, "Tutorial Single", Kind::Screen, 0},
    {ids::scene::kTutorialMulti, "Tutorial Multi", Kind::Screen, 0},
    {ids::scene::kOptions, "OptionsMenu", Kind::Screen, 0},
    {ids::scene::kControls, "ControlsMenu", Kind::Screen, 0},
    {ids::scene::kCredits, "CreditsMenu", Kind::Screen, 0},
    {ids::scene::kLevel7, "Level7", Kind::Spare, 0},
    {ids::scene::kSplash, "Splash", Kind::Screen, 0},
    {ids::scene::kSingle1, "single1", Kind::Spawner, 0},
    {ids::scene::kSingle2, "single2", Kind::Spawner, 0},
    {ids::scene::kSingle3, "single3", Kind::Spawner, 0},
    {ids::scene::kSingle4, "single4", Kind::Spawner, 0},
    {ids::scene::kSingle5, "single5", Kind::Spawner, 0},
    {ids::scene::kOnePlayerSelection, "SelectionSingle", Kind::Selection, 0},
    {ids::scene::kVersus5, "Versus5", Kind::Spawner, 0},
    {ids::scene::kLevel1Endless, "Level1endless", Kind::Endless, 1},
    {ids::scene::kLevel1Multiplayer, "Level1multiplayer", Kind::Versus, 1},
    {ids::scene::kLevel2Endless, "Level2endless", Kind::Endless, 2},
    {ids::scene::kLevel3Endless, "Level3endless", Kind::Endless, 3},
    {ids::scene::kLevel4Multiplayer, "Level4multiplayer", Kind::Versus, 4},
    {ids::scene::kLevel5Endless, "Level5endless", Kind::Endless, 5},
    {ids::scene::kLevel2Multiplayer, "Level2multiplayer", Kind::Versus, 2},
    {ids::scene::kLevel3Multiplayer, "Level3multiplayer", Kind::Versus, 3},
    {ids::scene::kLevel4Endless, "Level4endless", Kind::Endless, 4},
    {ids::scene::kLevel5Multiplayer, "Level5multiplayer", Kind::Versus, 5},
    {ids::scene::kScores, "ScoresbyProfiles", Kind::Screen, 0},
};

bool isArena(const SceneCase& c) {
    return c.kind == Kind::Computer || c.kind == Kind::Versus || c.kind == Kind::Endless || c.kind == Kind::Spare;
}

std::string caseName(const ::testing::TestParamInfo<SceneCase>& info) {
    std::string n = std::to_string(info.param.id) + "_";
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
}

void PrintTo(const SceneCase& c, std::ostream* os) { *os << "scene " << c.id << " " << c.name; }

// --- a scene run headless ------------------------------------------------------------------------

// The game as the program puts it together, with the Box2D physics, the saved
// record in a folder of its own and the engine's log collected.
class SceneRun {
public:
    SceneRun() : saves_(folder_.path().string()) {
        Log::resetOnce();
        launch::GameOptions options;
        options.physics = true;
        options.saves = &saves_;
        options.seed = 7;
        game_ = std::make_unique<launch::Game>(gameData(), platform_, std::move(options));
        engine = &game_->engine();
    }
    ~SceneRun() {
        engine = nullptr;
        game_.reset();
        Input::reset();
    }

    // What the menu and the selection screen set up for an arena: the mode, then
    // the fighters of choice 1 and their portraits (alone in solo endless: player
    // 1's fighter, and the solo portrait on player 2's side).
    void setUpMatch(const SceneCase& c, bool solo) {
        Engine::setGameAttribute("1player", c.kind == Kind::Computer || solo);
        Engine::setGameAttribute("Versusmode", c.kind == Kind::Computer || c.kind == Kind::Versus);
        launch::queueMatch(*engine, solo ? launch::LineUp{1, 0, true} : launch::LineUp{1, 1});
    }

    void key(const std::string& control, bool down) {
        for (int k : Input::keysOf(control)) down ? Input::keyDown(k) : Input::keyUp(k);
    }

    // One logic step, then a frame's drawing listeners (the text and pictures the scripts draw).
    void step() {
        engine->step();
        platform_.drawFrame(*engine);
    }

    Engine* engine = nullptr;
    std::vector<std::string> log;

private:
    testsupport::LogCapture logCapture_{log};  // until the game has gone
    testsupport::TempDir folder_{"tarvex-datacheck"};  // the saved record's
    FileSaveStore saves_;
    HeadlessPlatform platform_;
    std::unique_ptr<launch::Game> game_;
};

// Lines of the log that no allowance covers.
std::vector<std::string> unexpected(const std::vector<std::string>& log) {
    const std::string prefix = "Warning: no script class ";
    std::vector<std::string> out;
    for (const auto& line : log) {
        bool allowed = line.rfind(prefix, 0) == 0 && kNotYetWritten.count(line.substr(prefix.size()));
        if (!allowed) out.push_back(line);
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

// Starts the scene as the game reaches it and runs six seconds (monsters drop in
// every four) with the players walking both ways, jumping, shooting and throwing
// grenades in the arenas; the engine must log nothing: no missing actor,
// animation, layer, font, picture or class.
void runsWithoutAWarning(const SceneCase& c, bool solo) {
    SceneRun run;
    if (isArena(c)) run.setUpMatch(c, solo);
    try {
        run.engine->start(c.id);
    } catch (const std::exception& e) {
        FAIL() << "scene " << c.id << " does not load: " << e.what();
    }
    ASSERT_EQ(run.engine->currentSceneId(), c.id);
    EXPECT_EQ(run.engine->currentSceneName(), c.name);

    struct Press {
        int step;
        const char* control;
        bool down;
    };
    const Press kPlay[] = {
        {100, "right", true}, {100, "A", true},   {140, "up", true},    {142, "up", false},
        {150, "L", true},     {150, "F", true},   {230, "L", false},    {230, "F", false},
        {240, "O", true},     {242, "O", false},  {240, "C", true},     {242, "C", false},
        {260, "right", false}, {260, "A", false}, {260, "left", true},  {260, "D", true},
        {280, "W", true},     {282, "W", false},  {300, "L", true},     {300, "F", true},
        {380, "L", false},    {380, "F", false},  {380, "left", false}, {380, "D", false},
    };
    for (int s = 1; s <= 600; ++s) {
        if (isArena(c))
            for (const auto& p : kPlay)
                if (p.step == s) run.key(p.control, p.down);
        run.step();
    }
    std::vector<std::string> bad = unexpected(run.log);
    EXPECT_TRUE(bad.empty()) << "scene " << c.id << " " << c.name << (solo ? " (solo)" : "") << " logged:"
                             << joined(bad);
}

class EveryScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(EveryScene, RunsSixSecondsWithoutAWarning) { runsWithoutAWarning(GetParam(), false); }

// Solo endless: player 1 alone, player 2's displays, gun and planks still placed.
class EndlessAlone : public ::testing::TestWithParam<SceneCase> {};

TEST_P(EndlessAlone, RunsSixSecondsWithoutAWarning) { runsWithoutAWarning(GetParam(), true); }

std::vector<SceneCase> endlessScenes() {
    std::vector<SceneCase> out;
    for (const auto& c : kScenes)
        if (c.kind == Kind::Endless) out.push_back(c);
    return out;
}

// --- the scene actors the scripts address --------------------------------------------------------

struct Addressed {
    int actor;
    std::vector<std::string> animations;  // the animations the scripts set on it
};

std::vector<Addressed> addressedActors(const SceneCase& c) {
    static const std::vector<std::string> kLevels{"1", "2", "3", "4", "5"};
    switch (c.id) {
    case ids::scene::kMenu:  // the main menu and its two sub-menus
        return {{3, {"1", "s1"}}, {4, {"2", "s2"}}, {5, {"3", "s3"}},         {6, {"4", "s4"}},
                {7, {"8", "s8"}}, {8, {"1", "s1", "6", "s6"}}, {9, {"7", "s7"}}, {10, {"Exit", "Exits"}}};
    case ids::scene::kOptions:  // options: row labels, knobs, back and controls buttons
        return {{2, {"1", "2"}}, {3, {"3", "4"}}, {4, {}}, {5, {}}, {6, {"5", "6"}}, {7, {"5", "s5"}}};
    case ids::scene::kControls:
        return {{1, {}}};  // the back button
    case ids::scene::kTwoPlayerSelection:
    case ids::scene::kOnePlayerSelection:
        return {{9, kLevels}};  // the level picture
    default:
        break;
    }
    static const std::map<int, std::pair<int, int>> kBars{{1, {20, 21}}, {2, {13, 14}}, {3, {13, 14}},
                                                           {4, {13, 14}}, {5, {16, 17}}};
    if (c.level) {
        auto [p1, p2] = kBars.at(c.level);
        return {{p1, {}}, {p2, {}}};  // the health bars; only their x is driven
    }
    return {};
}

const BehaviourDef* sceneBehaviour(const SceneDef& scene, const std::string& name) {
    for (const auto& b : scene.behaviours)
        if (b.name == name) return &b;
    return nullptr;
}

const DataValue* valueOf(const BehaviourDef& b, const std::string& name) {
    for (const auto& a : b.attributes)
        if (a.name == name) return &a.value;
    return nullptr;
}

int layerOrder(const Engine& e, int layerId) {
    Layer* l = e.layerById(layerId);
    return l ? l->order : -1;
}

// Script::getActor finds each addressed actor once the scene runs, and its sprite
// has every animation the scripts set on it.
TEST_P(EveryScene, HasTheActorsItsScriptsAddress) {
    const SceneCase& c = GetParam();
    SceneRun run;
    if (isArena(c)) run.setUpMatch(c, false);
    run.engine->start(c.id);
    Engine& e = *run.engine;

    std::vector<Addressed> wanted = addressedActors(c);
    if (c.kind == Kind::Selection) {
        // The controller's fighter pictures, named by its attributes, show the ten choices.
        const BehaviourDef* select = sceneBehaviour(*e.sceneDef(), "Sceneselect");
        ASSERT_NE(select, nullptr) << "no Sceneselect behaviour";
        const DataValue* level = valueOf(*select, "_sceneselector");
        ASSERT_TRUE(level && level->type == DataValue::Type::Actor && level->ref == 9)
            << "_sceneselector is not scene actor 9";
        std::vector<std::string> pictures{"_1playerstart"};
        if (c.id == ids::scene::kTwoPlayerSelection) pictures.push_back("_2playerstart");
        for (const auto& name : pictures) {
            const DataValue* v = valueOf(*select, name);
            ASSERT_TRUE(v && v->type == DataValue::Type::Actor) << name << " names no scene actor";
            wanted.push_back({v->ref, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}});
        }
    }
    for (const auto& w : wanted) {
        Actor* a = e.sceneActor(w.actor);
        if (!a) {
            ADD_FAILURE() << "scene " << c.id << " has no actor " << w.actor;
            continue;
        }
        const SpriteDef* sprite = a->getType()->sprite();
        for (const auto& anim : w.animations)
            EXPECT_TRUE(sprite && sprite->find(anim))
                << "scene " << c.id << " actor " << w.actor << " (type " << a->getType()->ID()
                << ") has no animation \"" << anim << "\"";
    }
    if (c.id == ids::scene::kOptions) {
        Actor* back = e.sceneActor(6);
        Actor* controls = e.sceneActor(7);
        if (back && controls) {
            EXPECT_NE(back->getType(), controls->getType()) << "the back and controls buttons would look alike";
        }
    }
    if (c.level) {
        // The health bars slide under the portraits, which go on the front layer ("Layer 4" on level 5).
        int portraits = layerOrder(e, e.sceneDef()->frontLayer);
        if (c.level == 5) {
            Layer* l4 = e.layerByName("Layer 4");
            ASSERT_NE(l4, nullptr) << "no layer named Layer 4";
            portraits = std::min(portraits, l4->order);
        }
        for (const auto& w : wanted) {
            if (Actor* bar = e.sceneActor(w.actor)) {
                EXPECT_LT(bar->getLayer()->order, portraits) << "health bar " << w.actor << " over the portraits";
                EXPECT_GE(bar->getY(), 0);
                EXPECT_LE(bar->getY() + bar->getHeight(), 44) << "health bar " << w.actor << " below the portraits";
            }
        }
    }
}

// --- required points on the tile maps ------------------------------------------------------------

struct Footprint {
    const char* prefix;  // of the point names
    int width, height;
};
const Footprint kFootprints[] = {{"fighter", 32, 40}, {"monster", 32, 32}, {"crate", 24, 24}, {"health box", 24, 24}};

const Footprint* footprintOf(const std::string& pointName) {
    for (const auto& f : kFootprints)
        if (pointName.rfind(f.prefix, 0) == 0) return &f;
    return nullptr;
}

// The solid cells of a scene's tile layer, as the physics builds them.
class SolidMap {
public:
    SolidMap(const GameDef& game, const SceneDef& scene) : sceneHeight_(scene.height) {
        for (const auto& layer : scene.tileLayers) {
            auto ts = game.tilesets.find(layer.tilesetId);
            if (ts == game.tilesets.end()) continue;
            layers_.push_back({&layer, &ts->second});
        }
    }
    bool empty() const { return layers_.empty(); }

    // Whether the box (x, y, w, h) overlaps a solid tile; outside the grid is open.
    bool overlaps(double x, double y, double w, double h) const {
        for (const auto& [layer, ts] : layers_) {
            int c0 = static_cast<int>(std::floor(x / ts->tileWidth));
            int c1 = static_cast<int>(std::floor((x + w - 1) / ts->tileWidth));
            int r0 = static_cast<int>(std::floor(y / ts->tileHeight));
            int r1 = static_cast<int>(std::floor((y + h - 1) / ts->tileHeight));
            for (int r = r0; r <= r1; ++r)
                for (int col = c0; col <= c1; ++col) {
                    int t = layer->at(col, r);
                    if (t >= 0 && (static_cast<size_t>(t) >= ts->solid.size() || ts->solid[static_cast<size_t>(t)]))
                        return true;
                }
        }
        return false;
    }
    // Whether the box, falling straight down, lands on a solid tile inside the scene.
    bool floorBelow(double x, double y, double w, double h) const {
        for (double yy = y + 1; yy + h <= sceneHeight_; ++yy)
            if (overlaps(x, yy, w, h)) return true;
        return false;
    }

private:
    struct Entry {
        const TileLayerDef* layer;
        const TilesetDef* tileset;
    };
    std::vector<Entry> layers_;
    int sceneHeight_;
};

struct Spot {
    std::string kind;  // footprint prefix
    int x, y;
    bool operator<(const Spot& o) const { return std::tie(kind, x, y) < std::tie(o.kind, o.x, o.y); }
};

// The points the game's scripts use in the scene, from their own constants: the
// layouts the level scene scripts are built with and the arena tables the others
// read (scripts/registry/ArenaPoints.h).
const scripts::LevelLayout& levelLayout(const SceneCase& c) {
    static const scripts::LevelLayout* const kByLevel[] = {&levels::kBonusArena, &levels::kWaterfall, &levels::kTomb,
                                                           &levels::kFuture,     &levels::kPyramid,   &levels::kCastle};
    return *kByLevel[c.level];
}

std::set<Spot> requiredSpots(const SceneCase& c) {
    std::set<Spot> out;
    if (!isArena(c)) return out;
    auto add = [&out](const char* kind, const arena::Point& at) {
        out.insert({kind, static_cast<int>(at.x), static_cast<int>(at.y)});
    };
    // Where the match start puts the fighters.
    for (const auto& at : {setup::fighterSpawn(1, 1), setup::fighterSpawn(2, 1), setup::fighterSpawn(2, 2)})
        add("fighter", at);
    for (const auto& at : arena::kRespawnSpots) add("fighter", at);  // the same on every level
    for (const auto& at : arena::kHealthBoxDrops) add("health box", at);
    for (const auto& at : levelLayout(c).cratePoints) add("crate", at);
    if (c.kind != Kind::Endless) add("monster", arena::kMonsterBirth);  // where replacement monsters are born
    if (c.kind == Kind::Computer || c.kind == Kind::Versus)
        for (const auto& at : arena::kLevels[static_cast<size_t>(c.level - 1)].monsterSpawns) add("monster", at);
    return out;
}

// The x ranges where the scene's script drops monsters in, in the script's order.
std::vector<std::pair<int, int>> dropRanges(const SceneCase& c) {
    std::span<const arena::DropRange> drops;
    if (c.kind == Kind::Endless) {
        static const scripts::EndlessLayout* const kByLevel[] = {&levels::kWaterfallEndless, &levels::kTombEndless,
                                                                 &levels::kFutureEndless, &levels::kPyramidEndless,
                                                                 &levels::kCastleEndless};
        drops = kByLevel[c.level - 1]->drops;
    } else if (c.kind == Kind::Spawner) {
        static const std::map<int, const scripts::SpawnerLayout*> kByScene{
            {ids::scene::kSingle1, &levels::kSingle1}, {ids::scene::kSingle2, &levels::kSingle2},
            {ids::scene::kSingle3, &levels::kSingle3}, {ids::scene::kSingle4, &levels::kSingle4},
            {ids::scene::kSingle5, &levels::kSingle5}, {ids::scene::kVersus5, &levels::kVersus5}};
        const scripts::SpawnerLayout& layout = *kByScene.at(c.id);
        if (layout.drop == scripts::SpawnerLayout::Drop::InRange || layout.drop == scripts::SpawnerLayout::Drop::TwoSided)
            drops = layout.drops;
    }
    std::vector<std::pair<int, int>> out;
    for (const auto& r : drops) out.emplace_back(r.from, r.to);
    return out;
}

// Every point where the scene's scripts put fighters, crates, health boxes and
// monsters (spawns, respawns, drops, returns, monster spawn points), as the
// scripts' constants give it, is free of solid tiles and has a floor below on
// the tile map as the game loads it, and every x of the scripts' monster drop
// ranges lands. The scene's own <points>, a generated copy of the same tables,
// are exactly those points, so that what a reader of the scene file sees is what
// the game does.
TEST_P(EveryScene, PointsAreFreeWithAFloorBelow) {
    const SceneCase& c = GetParam();
    std::shared_ptr<const SceneDef> scene = gameData().loadScene(c.id);
    SolidMap solids(gameData().game(), *scene);
    const std::set<Spot> required = requiredSpots(c);
    for (const auto& s : required) {
        const Footprint* f = footprintOf(s.kind);
        ASSERT_NE(f, nullptr) << s.kind;
        EXPECT_FALSE(solids.overlaps(s.x, s.y, f->width, f->height))
            << "scene " << c.id << ": the " << s.kind << " point (" << s.x << ", " << s.y << ") is in a solid tile";
        EXPECT_TRUE(solids.floorBelow(s.x, s.y, f->width, f->height))
            << "scene " << c.id << ": the " << s.kind << " point (" << s.x << ", " << s.y << ") has no floor below";
    }

    std::set<Spot> have;
    std::map<int, std::map<std::string, int>> drops;  // drop number -> "from"/"to" -> x
    for (const auto& p : scene->points) {
        int n = 0;
        char end[8] = {};
        if (std::sscanf(p.name.c_str(), "monster drop %d %7s", &n, end) == 2) {
            drops[n][end] = static_cast<int>(p.x);
            continue;
        }
        const Footprint* f = footprintOf(p.name);
        if (!f) {
            ADD_FAILURE() << "scene " << c.id << ": point \"" << p.name << "\" is of no known kind";
            continue;
        }
        have.insert({f->prefix, static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    for (const auto& s : required)
        EXPECT_TRUE(have.count(s)) << "scene " << c.id << ": the scene file has no " << s.kind << " point at ("
                                   << s.x << ", " << s.y << ")";
    for (const auto& s : have)
        EXPECT_TRUE(required.count(s)) << "scene " << c.id << ": the scene file's " << s.kind << " point at (" << s.x
                                       << ", " << s.y << ") is none the scripts use";

    std::vector<std::pair<int, int>> ranges;
    for (const auto& [n, ends] : drops) {
        if (!ends.count("from") || !ends.count("to")) {
            ADD_FAILURE() << "scene " << c.id << ": monster drop " << n << " lacks an end";
            continue;
        }
        ranges.emplace_back(ends.at("from"), ends.at("to"));
    }
    const std::vector<std::pair<int, int>> wanted = dropRanges(c);
    EXPECT_EQ(ranges, wanted) << "scene " << c.id << ": the scene file's monster drop ranges are not the script's";
    for (const auto& [from, to] : wanted) {
        EXPECT_LE(from, to) << "scene " << c.id;
        for (int x = from; x <= to; ++x) {
            // Past x 816 the screen wrap moves a monster to the left edge at once.
            double at = x > 816 ? x - 832 : x;
            EXPECT_FALSE(solids.overlaps(at, arena::kDropY, 32, 32)) << "scene " << c.id << ": drop at x " << x;
            if (!solids.floorBelow(at, arena::kDropY, 32, 32)) {
                ADD_FAILURE() << "scene " << c.id << ": a monster dropped at x " << x << " falls through";
                break;
            }
        }
    }
    if (isArena(c) || c.kind == Kind::Spawner) {
        EXPECT_FALSE(solids.empty()) << "scene " << c.id << " has no tile map";
        EXPECT_FALSE(solids.overlaps(0, 0, scene->width, 64)) << "scene " << c.id << ": tiles in the HUD band";
    }
}

INSTANTIATE_TEST_SUITE_P(GameData, EveryScene, ::testing::ValuesIn(kScenes), caseName);
INSTANTIATE_TEST_SUITE_P(GameData, EndlessAlone, ::testing::ValuesIn(endlessScenes()), caseName);

TEST(GameData, SceneListIsTheScriptsSceneTable) {
    const auto& scenes = gameData().game().scenes;
    ASSERT_EQ(scenes.size(), std::size(kScenes));
    for (size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i].id, kScenes[i].id);
        EXPECT_EQ(scenes[i].name, kScenes[i].name);
    }
}

// The game's names for its actor types, groups, sounds and fonts name what the
// data holds under those numbers (the scenes are checked by the scene table above).
TEST(GameData, TheGamesNamesAreTheDatasNumbers) {
    const GameDef& game = gameData().game();
    EXPECT_EQ(game.scenes.size(), static_cast<size_t>(ids::scene::kCount));
    const std::pair<int, const char*> types[] = {
        {ids::type::kFighter1P1, "Fighter 1 P1"},   {ids::type::kFighter1P2, "Fighter 1 P2"},
        {ids::type::kFighter2P1, "Fighter 2 P1"},   {ids::type::kFighter2P2, "Fighter 2 P2"},
        {ids::type::kFighter3P1, "Fighter 3 P1"},   {ids::type::kFighter3P2, "Fighter 3 P2"},
        {ids::type::kFighter4P1, "Fighter 4 P1"},   {ids::type::kFighter4P2, "Fighter 4 P2"},
        {ids::type::kFighter5P1, "Fighter 5 P1"},   {ids::type::kFighter5P2, "Fighter 5 P2"},
        {ids::type::kFighter6P1, "Fighter 6 P1"},   {ids::type::kFighter6P2, "Fighter 6 P2"},
        {ids::type::kFighter7P1, "Fighter 7 P1"},   {ids::type::kFighter7P2, "Fighter 7 P2"},
        {ids::type::kFighter8P1, "Fighter 8 P1"},   {ids::type::kFighter8P2, "Fighter 8 P2"},
        {ids::type::kFighter9P1, "Fighter 9 P1"},   {ids::type::kFighter9P2, "Fighter 9 P2"},
        {ids::type::kFighter10P1, "Fighter 10 P1"}, {ids::type::kFighter10P2, "Fighter 10 P2"},
        {ids::type::kPortrait1, "Portrait 1"},      {ids::type::kPortrait2, "Portrait 2"},
        {ids::type::kPortrait3, "Portrait 3"},      {ids::type::kPortrait4, "Portrait 4"},
        {ids::type::kPortrait5, "Portrait 5"},      {ids::type::kPortrait6, "Portrait 6"},
        {ids::type::kPortrait7, "Portrait 7"},      {ids::type::kPortrait8, "Portrait 8"},
        {ids::type::kPortrait9, "Portrait 9"},      {ids::type::kPortrait10, "Portrait 10"},
        {ids::type::kCrate, "Crate"},
        {ids::type::kHealthBox, "Health Box"},
        {ids::type::kGunP1, "Gun P1"},
        {ids::type::kGunP2, "Gun P2"},
        {ids::type::kDropPlatformP1A, "Drop Platform P1 A"},
        {ids::type::kDropPlatformP1B, "Drop Platform P1 B"},
        {ids::type::kDropPlatformP2A, "Drop Platform P2 A"},
        {ids::type::kDropPlatformP2B, "Drop Platform P2 B"},
        {ids::type::kSparePlank, "Spare Plank"},
        {ids::type::kMonsterWarpMarker, "Monster Warp Marker"},
        {ids::type::kAIJumpPoint, "AI Jump Point"},
        {ids::type::kSpareMarker, "Spare Marker"},
        {ids::type::kPistolBulletP1, "Bullet Type 4"},
        {ids::type::kPistolBulletP2, "Bullet Type 24"},
        {ids::type::kShotgunPelletP1, "Bullet Type 28"},
        {ids::type::kShotgunPelletP2, "Bullet Type 30"},
        {ids::type::kRifleBulletP1, "Bullet Type 32"},
        {ids::type::kRifleBulletP2, "Bullet Type 34"},
        {ids::type::kMachineGunBulletP1, "Bullet Type 42"},
        {ids::type::kMachineGunBulletP2, "Bullet Type 44"},
        {ids::type::kGrenadeP1, "Grenade P1"},
        {ids::type::kGrenadeP2, "Grenade P2"},
        {ids::type::kExplosion, "Explosion"},
        {ids::type::kBulletSpark, "Bullet Spark"},
        {ids::type::kMuzzleFlash, "Muzzle Flash"},
        {ids::type::kJumpPuff, "Jump Puff"},
        {ids::type::kOutOfAmmoPopup, "Out Of Ammo Popup"},
        {ids::type::kWeaponPopup0, "Weapon Popup 0"},
        {ids::type::kWeaponPopup1, "Weapon Popup 1"},
        {ids::type::kWeaponPopup2, "Weapon Popup 2"},
        {ids::type::kWeaponPopup3, "Weapon Popup 3"},
        {ids::type::kGrave, "Grave"},
        {ids::type::kShellCasing, "Shell Casing"},
        {ids::type::kSlowMonster, "Slow Monster"},
        {ids::type::kFastMonster, "Fast Monster"},
        {ids::type::kLivesCounterP1, "Lives Counter P1"},
        {ids::type::kLivesCounterP2, "Lives Counter P2"},
        {ids::type::kAmmoBarP1, "Ammo Bar P1"},
        {ids::type::kAmmoBarP2, "Ammo Bar P2"},
        {ids::type::kGrenadeCounterP1, "Grenade Counter P1"},
        {ids::type::kGrenadeCounterP2, "Grenade Counter P2"},
        {ids::type::kHudIconAP1, "HUD Icon A P1"},
        {ids::type::kHudIconBP1, "HUD Icon B P1"},
        {ids::type::kHudIconAP2, "HUD Icon A P2"},
        {ids::type::kHudIconBP2, "HUD Icon B P2"},
        {ids::type::kHealthBarP1, "Health Bar P1"},
        {ids::type::kHealthBarP2, "Health Bar P2"},
        {ids::type::kMenuEntries, "Menu Entries"},
        {ids::type::kOptionsLabels, "Options Labels"},
        {ids::type::kOptionsBackButton, "Options Back Button"},
        {ids::type::kOptionsControlsButton, "Options Controls Button"},
        {ids::type::kSliderKnob, "Slider Knob"},
        {ids::type::kControlsBackButton, "Controls Back Button"},
        {ids::type::kLevelPicture, "Level Picture"},
        {ids::type::kFighterPictureP1, "Fighter Picture P1"},
        {ids::type::kFighterPictureP2, "Fighter Picture P2"},
        {ids::type::kLeftArrow, "Left Arrow"},
        {ids::type::kRightArrow, "Right Arrow"},
        {ids::type::kStartButton, "Start Button"},
        {ids::type::kTemperSelector, "Temper Selector"},
        {ids::type::kLinkButton, "Link Button"},
        {ids::type::kShareButton, "Share Button"},
    };
    for (const auto& [id, name] : types) {
        auto t = game.actorTypes.find(id);
        EXPECT_TRUE(t != game.actorTypes.end() && t->second.name == name) << "actor type " << id << " is not " << name;
    }
    const std::pair<int, const char*> groups[] = {
        {ids::group::kTerrain, "Terrain"},
        {ids::group::kEffects, "Effects"},
        {ids::group::kHud, "HUD"},
        {ids::group::kP1Fighters, "P1 Fighters"},
        {ids::group::kP2Fighters, "P2 Fighters"},
        {ids::group::kP1Projectiles, "P1 Projectiles"},
        {ids::group::kP2Projectiles, "P2 Projectiles"},
        {ids::group::kP1Platforms, "P1 Platforms"},
        {ids::group::kP2Platforms, "P2 Platforms"},
        {ids::group::kCrates, "Crates"},
        {ids::group::kGuns, "Guns"},
        {ids::group::kDebris, "Debris"},
        {ids::group::kAIJumpPoints, "AI Jump Points"},
        {ids::group::kMarkers, "Markers"},
        {ids::group::kExplosions, "Explosions"},
        {ids::group::kPortraits, "Portraits"},
        {ids::group::kHealthBoxes, "Health Boxes"},
        {ids::group::kMonsters, "Monsters"},
    };
    for (const auto& [id, name] : groups) {
        auto g = std::find_if(game.groups.begin(), game.groups.end(),
                              [id = id](const GroupDef& d) { return d.id == id; });
        EXPECT_TRUE(g != game.groups.end() && g->name == name) << "group " << id << " is not " << name;
    }
    const std::pair<int, const char*> sounds[] = {
        {ids::sound::kWeapon0, "Weapon 0 Sound"},      {ids::sound::kWeapon1, "Weapon 1 Sound"},
        {ids::sound::kWeapon2, "Weapon 2 Sound"},      {ids::sound::kWeapon3, "Weapon 3 Sound"},
        {ids::sound::kMenuMusic, "Menu Music"},        {ids::sound::kEndlessLevelMusic, "Endless Level Music"},
        {ids::sound::kLevelMusic, "Level Music"},
    };
    for (const auto& [id, name] : sounds) {
        auto s = game.sounds.find(id);
        EXPECT_TRUE(s != game.sounds.end() && s->second.name == name) << "sound " << id << " is not " << name;
    }
    const std::pair<int, const char*> fonts[] = {
        {ids::font::kTitle, "Title Font"}, {ids::font::kScore, "Score Font"}, {ids::font::kCredits, "Credits Font"}};
    for (const auto& [id, name] : fonts) {
        auto f = game.fonts.find(id);
        EXPECT_TRUE(f != game.fonts.end() && f->second.name == name) << "font " << id << " is not " << name;
    }
}

TEST(GameData, NotYetWrittenClassesAreReallyMissing) {
    for (const auto& name : kNotYetWritten)
        EXPECT_FALSE(ScriptRegistry::has(name)) << name << " exists now: take it off kNotYetWritten";
}

// --- the generated pictures and fonts -----------------------------------------------------------------

std::string graphic(const std::string& file) { return std::string(TARVEX_GRAPHICS_DIR) + "/" + file; }

// Every picture the data describes is in the build tree as a PNG whose size is the
// data's: a sprite animation is a strip of its frames, a tileset a strip of its
// tiles. The data describes the game's 373 graphics files.
TEST(GeneratedGraphics, EveryPictureExistsAtTheSizeTheDataGives) {
    const GameDef& game = gameData().game();
    testsupport::LogCapture quiet;  // a missing picture is the test's to report
    PngSizeLoader png;
    int files = 0;
    auto expectPicture = [&](const std::string& file, int w, int h) {
        ++files;
        std::shared_ptr<Image> img = png.loadImage(graphic(file));
        if (!img) {
            ADD_FAILURE() << file << " is missing or not a PNG picture";
            return;
        }
        EXPECT_TRUE(img->width == w && img->height == h)
            << file << " is " << img->width << " x " << img->height << ", the data says " << w << " x " << h;
    };
    for (const auto& [id, sprite] : game.sprites)
        for (const auto& a : sprite.animations)
            expectPicture("sprite-" + std::to_string(id) + "-" + a.id + ".png", a.frameCount * a.width, a.height);
    for (const auto& [id, bg] : game.backgrounds)
        for (int f = 0; f < bg.frames; ++f)
            expectPicture("background-" + std::to_string(id) + "-" + std::to_string(f) + ".png", bg.width, bg.height);
    for (const auto& [id, ts] : game.tilesets)
        expectPicture("tileset-" + std::to_string(id) + ".png", ts.tileCount * ts.tileWidth, ts.tileHeight);
    for (const auto& [id, font] : game.fonts) {
        files += 2;
        EXPECT_TRUE(std::filesystem::is_regular_file(graphic("font-" + std::to_string(id) + ".fnt")))
            << "font-" << id << ".fnt is missing";
        EXPECT_TRUE(png.loadImage(graphic("font-" + std::to_string(id) + ".png"))) << "font-" << id << ".png";
    }
    EXPECT_EQ(files, 373) << "graphics files the data describes";
}

// The three fonts have every printable ASCII character, each inside the glyph page.
TEST(GeneratedGraphics, FontsCoverPrintableAsciiInsideTheirPages) {
    for (const auto& [id, def] : gameData().game().fonts) {
        std::string path = graphic("font-" + std::to_string(id) + ".fnt");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing";
        std::stringstream text;
        text << in.rdbuf();
        std::shared_ptr<BitmapFont> font;
        try {
            font = BitmapFont::parse(text.str(), path);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        PngSizeLoader png;
        std::shared_ptr<Image> page = png.loadImage(graphic("font-" + std::to_string(id) + ".png"));
        ASSERT_TRUE(page) << "font " << id << " has no page picture";
        EXPECT_GT(font->lineHeight, 0);
        for (int ch = 32; ch <= 126; ++ch) {
            const BitmapFont::Glyph* g = font->glyph(ch);
            if (!g) {
                ADD_FAILURE() << def.name << " has no glyph for '" << static_cast<char>(ch) << "'";
                continue;
            }
            EXPECT_GT(g->xadvance, 0) << def.name << " '" << static_cast<char>(ch) << "'";
            EXPECT_TRUE(g->x >= 0 && g->y >= 0 && g->x + g->width <= page->width && g->y + g->height <= page->height)
                << def.name << " '" << static_cast<char>(ch) << "' lies outside its page";
        }
    }
}

}  // namespace
}  // namespace tarvex::datacheck
