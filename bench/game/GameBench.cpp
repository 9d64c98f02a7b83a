// Costs of the real game, on its own data and scripts:
// - loading a scene: reading its data files and starting it (Box2D world, every
//   actor and script), headless, with pictures read for their size only;
// - one 10 ms logic step of a versus match with bullets in flight, and of an
//   two-player endless level with 20 monsters and both players firing, with the
//   heap allocations the steps make;
// - one drawn frame of that versus match on SDL's software renderer, offscreen,
//   with the heap allocations it makes (this program counts every operator new);
// - a five-minute match against the computer opponent, step by step;
// - the start-up: from nothing to the first drawn frame of the splash, through
//   the program's own start (ApplicationMain, Lib, Universal, Data with every
//   picture preloaded) on SDL's software renderer, offscreen.
//
// The program's folder is the working directory, as for the game itself; the
// build tree's assets/ and manifest are linked in beside it. What the engine logs
// is kept quiet while measuring and summed up at the end.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SaveRecord.h"
#include "engine/core/Script.h"
#include "engine/data/XmlGameData.h"
#include "engine/startup/Assets.h"
#include "engine/startup/Lib.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "launch/ApplicationMain.h"
#include "launch/Game.h"
#include "bench/Allocations.h"
#include "launch/ProgramFolder.h"
#include "launch/Universal.h"
#include "tests/support/Sdl.h"
#include "tests/support/TempDir.h"
#include "scripts/registry/GameIds.h"
#include "scripts/registry/MyAssets.h"

namespace tarvex {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// --- the log ---------------------------------------------------------------------------------

std::map<std::string, long>& logLines() {
    static std::map<std::string, long> lines;
    return lines;
}

void quietLog() {
    Log::setSink([](const std::string& line) { ++logLines()[line]; });
}

void printLogSummary() {
    const auto& lines = logLines();
    if (lines.empty()) return;
    std::fprintf(stderr, "The engine logged %zu different lines while measuring, among them:\n", lines.size());
    int shown = 0;
    for (const auto& [line, count] : lines) {
        if (++shown > 12) break;
        std::fprintf(stderr, "  %5ldx %s\n", count, line.c_str());
    }
}

// --- the game, headless ----------------------------------------------------------------------

namespace ids = ::scripts::ids;

// The game as the program puts it together, on Box2D and the headless devices
// (or those of the platform it is given).
class HeadlessGame {
public:
    explicit HeadlessGame(std::unique_ptr<Platform> platform = std::make_unique<HeadlessPlatform>())
        : platform_(std::move(platform)) {
        launch::GameOptions options;
        options.physics = true;
        options.saves = &saves_;
        options.seed = 20240229;
        game_ = std::make_unique<launch::Game>(launch::gameDataIn(TARVEX_GAME_DATA_DIR), *platform_, std::move(options));
    }
    ~HeadlessGame() {
        game_.reset();
        Input::reset();
    }
    Engine& engine() { return game_->engine(); }

    enum class Match { None, Solo, Versus, TwoPlayerEndless };
    // Sets the match's game attributes and queues the fighters of choice 1 and
    // their portraits where the selection screen puts them.
    void queue(Match match) {
        if (match == Match::None) return;
        const bool solo = match == Match::Solo;
        Engine::setGameAttribute("1player", solo);
        Engine::setGameAttribute("Versusmode", match == Match::Versus);
        Engine::setGameAttribute("Lives", 3);
        launch::queueMatch(engine(), solo ? launch::LineUp{1, 0, true} : launch::LineUp{1, 1});
    }

    Actor* fighter(int player) const {
        for (Actor* a : Script::getActorGroup(player == 1 ? 4 : 5)->list)
            if (a->isAlive()) return a;
        return nullptr;
    }
    int live(int typeId) const {
        int n = 0;
        for (Actor* a : Script::getActorsOfType(Script::getActorType(typeId))) n += a->isAlive() ? 1 : 0;
        return n;
    }
    // Full health and ammunition for both players, so the match never ends.
    static void refill() {
        for (const char* name : {"Ammo", "Ammo2"}) Engine::setGameAttribute(name, 30);
        for (const char* name : {"Health", "Health2"}) Engine::setGameAttribute(name, 20);
        Engine::setGameAttribute("Lives", 3);
        Engine::setGameAttribute("Lives2", 3);
    }

private:
    std::unique_ptr<Platform> platform_;
    // Nothing is read from or written to the user's record.
    struct NoSaves : SaveStore {
        bool save(const std::string&, const std::vector<std::pair<std::string, Value>>&, std::string&) override {
            return true;
        }
        std::optional<std::map<std::string, Value>> load(const std::string&, std::string&) override {
            return std::map<std::string, Value>{};
        }
    } saves_;
    std::unique_ptr<launch::Game> game_;
};

// Bad game data ends a benchmark with its message, not the program.
template <class F>
void guarded(benchmark::State& state, F body) {
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// --- 1. loading a scene ------------------------------------------------------------------------

// Each iteration starts the scene on a fresh engine: the scene's data files are
// read and parsed, the physics world, actors and scripts made and started (a
// picture that a script asks for is read for its size only; nothing is drawn
// headless). Making and ending the engine is not counted.
void BM_LoadScene(benchmark::State& state, int sceneId, HeadlessGame::Match match) {
    std::unique_ptr<HeadlessGame> game;
    std::size_t actors = 0;
    try {
        for (auto _ : state) {
            game.reset();
            game = std::make_unique<HeadlessGame>();
            game->queue(match);
            auto t0 = Clock::now();
            game->engine().start(sceneId);
            auto t1 = Clock::now();
            state.SetIterationTime(seconds(t0, t1));
            actors = game->engine().actors().size();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    game.reset();
    state.counters["actors"] = static_cast<double>(actors);
}
BENCHMARK_CAPTURE(BM_LoadScene, 24_Level1multiplayer_2_fighters, ids::scene::kLevel1Multiplayer,
                  HeadlessGame::Match::Versus)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, 0_Level1single, ids::scene::kLevel1Single, HeadlessGame::Match::Solo)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, 23_Level1endless, ids::scene::kLevel1Endless, HeadlessGame::Match::Solo)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, 3_SelectionScreen, ids::scene::kTwoPlayerSelection, HeadlessGame::Match::None)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, 8_Menu, ids::scene::kMenu, HeadlessGame::Match::None)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// --- 2. one logic step ---------------------------------------------------------------------------

// How often the players are refilled: often enough that ammunition (one shot
// per 15 steps) never runs out, rarely enough to cost nothing per step.
constexpr int kRefillEvery = 100;
// The fire pattern repeats every 200 steps (2 s).
constexpr int kFireCycle = 200;

// A versus match on level 1 with the level's crates: player 1 on the floor at
// the left facing right, player 2 on the middle platform facing left, out of
// each other's line of fire. Both pull the trigger for the first `fireSteps` of
// every 2 s: 20 steps are two shots each, a few bullets in flight; 200 is the
// trigger held, a stream of bullets, muzzle flashes and shell casings (a bullet
// that hits nothing flies on until it is a little way past the edge of the screen).
class VersusUnderFire {
public:
    VersusUnderFire(int fireSteps, std::unique_ptr<Platform> platform = std::make_unique<HeadlessPlatform>())
        : game(std::move(platform)), fireSteps_(fireSteps) {
        game.queue(HeadlessGame::Match::Versus);
        game.engine().start(ids::scene::kLevel1Multiplayer);
        p1_ = game.fighter(1);
        p2_ = game.fighter(2);
        if (!p1_ || !p2_) throw std::runtime_error("the versus level has not the two fighters it was given");
        keep();
        for (int i = 0; i < 120; ++i) game.engine().step();  // they land
        while (n_ < 3 * kFireCycle) step();  // the bullets in flight are as many as they will be
    }
    // Whether the players are refilled and put back before the next step.
    bool refillDue() const { return n_ % kRefillEvery == 0; }
    // One step of the fire pattern.
    void step() {
        trigger();
        if (refillDue()) keep();
        ++n_;
        const long long before = tarvex::bench::allocationsSoFar();
        game.engine().step();
        stepAllocations += tarvex::bench::allocationsSoFar() - before;
    }
    int bullets() const { return game.live(ids::type::kPistolBulletP1) + game.live(ids::type::kPistolBulletP2); }
    bool bothIn() const { return p1_->isAlive() && p2_->isAlive(); }

    HeadlessGame game;
    long long stepAllocations = 0;  // heap allocations made by the engine's steps

private:
    // Every shot pushes its fighter back a little: they are put back now and then.
    void keep() {
        HeadlessGame::refill();
        p1_->setXY(100, 408);
        p2_->setXY(400, 312);
        for (Actor* f : {p1_, p2_}) {
            f->setXVelocity(0);
            f->setYVelocity(0);
        }
    }
    void trigger() {
        int phase = n_ % kFireCycle;
        for (const char* control : {"L", "F"}) {
            if (phase == 0 && (fireSteps_ < kFireCycle || n_ == 0)) Input::keyDown(Input::keysOf(control).front());
            else if (phase == fireSteps_) Input::keyUp(Input::keysOf(control).front());
        }
    }

    int fireSteps_;
    int n_ = 0;
    Actor* p1_ = nullptr;
    Actor* p2_ = nullptr;
};

void stepVersusMatch(benchmark::State& state, int fireSteps) {
    VersusUnderFire match(fireSteps);
    match.stepAllocations = 0;
    int steps = 0, samples = 0;
    double actors = 0, bullets = 0;
    for (auto _ : state) {
        if (match.refillDue()) {
            bullets += match.bullets();
            ++samples;
        }
        match.step();
        actors += static_cast<double>(match.game.engine().actors().size());
        ++steps;
    }
    state.counters["actors"] = steps ? actors / steps : 0;
    state.counters["bullets"] = samples ? bullets / samples : 0;
    state.counters["allocs/step"] = steps ? static_cast<double>(match.stepAllocations) / steps : 0;
    if (!match.bothIn()) state.SetLabel("a fighter left the match while measuring");
}
void BM_StepVersusMatch(benchmark::State& state, int fireSteps) {
    guarded(state, [&] { stepVersusMatch(state, fireSteps); });
}
BENCHMARK_CAPTURE(BM_StepVersusMatch, two_shots_each_per_2s, 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepVersusMatch, trigger_held, kFireCycle)->Unit(benchmark::kMicrosecond);

// The versus match with the trigger held, drawn after every step on the SDL back
// end offscreen (the software renderer into memory): the frame's time and the heap
// allocations made while drawing it. The step between two frames is not counted.
void drawVersusMatch(benchmark::State& state) {
    auto sdl = std::make_unique<SdlPlatform>(SdlPlatform::Options{true, false});
    SdlPlatform& platform = *sdl;
    if (!platform.createWindow(WindowRequest{})) throw std::runtime_error("no software renderer");
    VersusUnderFire match(kFireCycle, std::move(sdl));
    Engine& engine = match.game.engine();
    for (int i = 0; i < 20; ++i) {  // every picture of the match read and made a texture
        match.step();
        platform.drawFrame(engine);
    }
    long long allocations = 0;
    double actors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match.step();
        actors += static_cast<double>(engine.actors().size());
        const long long before = tarvex::bench::allocationsSoFar();
        state.ResumeTiming();
        platform.drawFrame(engine);
        allocations += tarvex::bench::allocationsSoFar() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["actors"] = frames > 0 ? actors / frames : 0;
}
void BM_DrawVersusMatch(benchmark::State& state) {
    guarded(state, [&] { drawVersusMatch(state); });
}
BENCHMARK(BM_DrawVersusMatch)->Unit(benchmark::kMicrosecond);

// A five-minute versus-computer match on level 1, one per temper: player 1
// walks to and fro, fires and jumps on a fixed pattern, the computer opponent
// plays player 2. Health is topped up when it runs low and the lives are kept,
// so the match is played out; ammunition is not, so the opponent also goes for
// crates. Every step is timed on its own: the mean, the worst step, and the
// most timers pending at once (the opponent keeps a release timer for every press).
// "no_opponent" plays the same match with "1player" false: player 2 stands, the
// opponent's rules do nothing; it shows what the machine gives without them.
constexpr int kMatchSteps = 5 * 60 * 100;

void playComputerMatch(benchmark::State& state, int temper) {
    double worstUs = 0, totalUs = 0, steps = 0;
    int worstStep = 0;
    std::vector<double> all;  // every step's cost, for the share of slow steps
    all.reserve(3 * kMatchSteps);
    std::size_t peakTimers = 0;
    bool bothStayed = true;
    for (auto _ : state) {
        HeadlessGame game;
        game.queue(HeadlessGame::Match::Versus);
        Engine::setGameAttribute("1player", temper > 0);
        Engine::setGameAttribute("player2AI", temper);
        game.engine().start(ids::scene::kLevel1Single);
        auto key = [](const char* control, bool down) {
            int code = Input::keysOf(control).front();
            if (down) Input::keyDown(code);
            else Input::keyUp(code);
        };
        double matchUs = 0;
        for (int n = 0; n < kMatchSteps; ++n) {
            switch (n % 400) {
            case 0: key("right", true); break;
            case 100: key("right", false); key("L", true); break;
            case 120: key("L", false); key("up", true); break;
            case 121: key("up", false); break;
            case 150: key("left", true); break;
            case 250: key("left", false); key("L", true); break;
            case 270: key("L", false); key("up", true); break;
            case 271: key("up", false); break;
            }
            if (n % kRefillEvery == 0) {
                for (const char* name : {"Health", "Health2"})
                    if (Engine::getGameAttribute(name).asNumber() < 5) Engine::setGameAttribute(name, 20);
                Engine::setGameAttribute("Lives", 3);
                Engine::setGameAttribute("Lives2", 3);
            }
            auto t0 = Clock::now();
            game.engine().step();
            double us = 1e6 * seconds(t0, Clock::now());
            matchUs += us;
            all.push_back(us);
            if (us > worstUs) {
                worstUs = us;
                worstStep = n + 1;
            }
            peakTimers = std::max(peakTimers, game.engine().pendingTimers());
        }
        totalUs += matchUs;
        steps += kMatchSteps;
        state.SetIterationTime(matchUs / 1e6);
        if (!game.fighter(1) || !game.fighter(2)) bothStayed = false;
    }
    state.counters["mean_step_us"] = steps ? totalUs / steps : 0;
    state.counters["worst_step_us"] = worstUs;
    state.counters["worst_at_step"] = worstStep;
    if (!all.empty()) {
        auto at = all.begin() + static_cast<long>(all.size() * 999 / 1000);
        std::nth_element(all.begin(), at, all.end());
        state.counters["p999_step_us"] = *at;
        state.counters["steps_over_200us"] =
            static_cast<double>(std::count_if(all.begin(), all.end(), [](double us) { return us > 200; }));
    }
    state.counters["peak_timers"] = static_cast<double>(peakTimers);
    if (!bothStayed) state.SetLabel("a fighter left the match before its end");
}
void BM_ComputerMatch5Minutes(benchmark::State& state, int temper) {
    guarded(state, [&] { playComputerMatch(state, temper); });
}
BENCHMARK_CAPTURE(BM_ComputerMatch5Minutes, no_opponent, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ComputerMatch5Minutes, timid, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ComputerMatch5Minutes, split, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ComputerMatch5Minutes, agro, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Two-player endless on level 1 with 20 monsters walking, kept at 20: player 1 on
// the floor at the left facing right, player 2 on the middle platform facing left,
// both pulling the trigger for the first `fireSteps` of every 2 s, into the
// monsters (which die, leave their bodies on the HUD and are made anew) and not
// into each other. The monsters shove and hurt the fighters, who are put back and
// healed now and then.
void stepEndless20Monsters(benchmark::State& state, int fireSteps) {
    HeadlessGame game;
    game.queue(HeadlessGame::Match::TwoPlayerEndless);
    game.engine().start(ids::scene::kLevel1Endless);
    Actor* p1 = game.fighter(1);
    Actor* p2 = game.fighter(2);
    if (!p1 || !p2) {
        state.SkipWithError("the endless level has not the two fighters it was given");
        return;
    }
    auto topUp = [&] {
        for (int k = game.live(ids::type::kSlowMonster) + game.live(ids::type::kFastMonster); k < 20; ++k) {
            int type = k % 2 ? ids::type::kFastMonster : ids::type::kSlowMonster;
            Script::createRecycledActor(Script::getActorType(type), 40 + 37.0 * k, 0, Script::MIDDLE);
        }
    };
    auto keep = [&] {
        HeadlessGame::refill();
        p1->setXY(100, 408);
        p2->setXY(400, 312);
        for (Actor* f : {p1, p2}) {
            f->setXVelocity(0);
            f->setYVelocity(0);
        }
        topUp();
    };
    auto trigger = [&](int n) {
        int phase = n % kFireCycle;
        for (const char* control : {"L", "F"}) {
            if (phase == 0 && (fireSteps < kFireCycle || n == 0)) Input::keyDown(Input::keysOf(control).front());
            else if (phase == fireSteps) Input::keyUp(Input::keysOf(control).front());
        }
    };
    keep();
    for (int i = 0; i < 300; ++i) game.engine().step();  // they land and walk
    int n = 0;
    for (; n < 3 * kFireCycle; ++n) {
        trigger(n);
        if (n % kRefillEvery == 0) keep();
        game.engine().step();
    }

    int steps = 0, samples = 0;
    long long allocations = 0;  // made by the engine's steps
    double actors = 0, monsters = 0;
    const double kills = Engine::getGameAttribute("Hordecount1").asNumber() +
                         Engine::getGameAttribute("Hordecount2").asNumber();
    for (auto _ : state) {
        trigger(n);
        if (n % kRefillEvery == 0) {
            state.PauseTiming();
            monsters += game.live(ids::type::kSlowMonster) + game.live(ids::type::kFastMonster);
            ++samples;
            keep();
            state.ResumeTiming();
        }
        ++n;
        const long long before = tarvex::bench::allocationsSoFar();
        game.engine().step();
        allocations += tarvex::bench::allocationsSoFar() - before;
        actors += static_cast<double>(game.engine().actors().size());
        ++steps;
    }
    state.counters["actors"] = steps ? actors / steps : 0;
    state.counters["monsters"] = samples ? monsters / samples : 0;
    state.counters["allocs/step"] = steps ? static_cast<double>(allocations) / steps : 0;
    state.counters["kills_per_s"] =
        steps ? (Engine::getGameAttribute("Hordecount1").asNumber() + Engine::getGameAttribute("Hordecount2").asNumber() -
                 kills) / (steps * Engine::kStepMs / 1000.0)
              : 0;
    if (!p1->isAlive() || !p2->isAlive()) state.SetLabel("a fighter left the match while measuring");
}
void BM_StepEndless20Monsters(benchmark::State& state, int fireSteps) {
    guarded(state, [&] { stepEndless20Monsters(state, fireSteps); });
}
BENCHMARK_CAPTURE(BM_StepEndless20Monsters, two_shots_each_per_2s, 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepEndless20Monsters, trigger_held, kFireCycle)->Unit(benchmark::kMicrosecond);

// --- 3. the start-up -----------------------------------------------------------------------------

// The SDL back end, offscreen, ending the window loop once the first frame is drawn.
class FirstFrameOnly : public SdlPlatform {
public:
    FirstFrameOnly() : SdlPlatform(Options{true, true}) {}
    bool pumpEvents() override { return !drawn && SdlPlatform::pumpEvents(); }
    void drawFrame(Engine& engine) override {
        SdlPlatform::drawFrame(engine);
        if (drawn) return;
        drawnAt = Clock::now();
        drawn = true;
        scene = engine.currentSceneName();
        // Not counted: how many pictures were preloaded, when the loader's
        // workers have read the last of them (and decoded all but the full-screen
        // ones, which wait until they are drawn), and what the pictures then hold
        // besides their textures: decoded pixels, and the bytes of their files.
        pictures = 0;
        preloaded = 0;
        pixelBytes = fileBytes = 0;
        for (const auto& [key, value] : engine.resourceAssets) {
            if (!value.isNull()) ++preloaded;
            auto bitmap = value.asImage();
            if (!bitmap || !bitmap->image) continue;
            ++pictures;
            if (SdlImage* image = sdlImageOf(*bitmap->image)) {
                fileBytes += static_cast<double>(image->fileBytesHeld());
                pixelBytes += static_cast<double>(image->pixelBytesHeld());
            }
        }
        readAt = Clock::now();
    }
    void waitForNextFrame(double frameRate) override {
        if (!drawn) SdlPlatform::waitForNextFrame(frameRate);
    }
    bool drawn = false;
    Clock::time_point drawnAt, readAt;
    std::string scene;
    int pictures = 0, preloaded = 0;  // preloaded: pictures and font texts
    double pixelBytes = 0, fileBytes = 0;
};

// Every iteration from nothing: the SDL back end is made, the asset list read
// anew and the game data opened, the registry preloads every picture, the engine
// starts the first scene and the window loop draws its first frame. Ending the
// engine and the back end is not counted.
void startUpToFirstFrame(benchmark::State& state) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file("manifest", ec) || !std::filesystem::is_directory("assets/graphics/1x", ec)) {
        state.SkipWithError("the generated pictures are not in the build tree (the target tarvex_assets makes them)");
        return;
    }
    const testsupport::TempDir saves("tarvex-game-bench");
    FileSaveStore store(saves.path().string());  // never the player's own record
    std::string scene;
    int pictures = 0, preloaded = 0, runs = 0;
    double read = 0, pixelMb = 0, fileMb = 0;
    static double first = -1;  // the program's very first start, whichever run of this benchmark it was in
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto platform = std::make_unique<FirstFrameOnly>();
        Lib::usePlatform(*platform);
        Assets::reset();
        Universal::Setup setup;
        setup.openData = [] { return std::make_unique<XmlGameData>("assets/data"); };
        setup.game.physics = true;
        setup.game.saves = &store;
        Universal::configure(std::move(setup));
        ApplicationMain::main();
        if (!platform->drawn) {
            state.SkipWithError("the start-up drew no frame");
            break;
        }
        state.SetIterationTime(seconds(t0, platform->drawnAt));
        scene = platform->scene;
        pictures = platform->pictures;
        preloaded = platform->preloaded;
        read += seconds(t0, platform->readAt);
        pixelMb = platform->pixelBytes / (1 << 20);
        fileMb = platform->fileBytes / (1 << 20);
        ++runs;
        if (first < 0) first = seconds(t0, platform->drawnAt);
        platform.reset();
    }
    Assets::reset();
    state.counters["pictures"] = pictures;
    state.counters["preloaded"] = preloaded;
    state.counters["all_read_ms"] = runs ? 1000 * read / runs : 0;
    state.counters["pixels_held_mb"] = pixelMb;
    state.counters["files_held_mb"] = fileMb;
    state.counters["first_run_ms"] = 1000 * first;
    state.SetLabel("first scene: " + scene);
}
void BM_StartUpToFirstFrame(benchmark::State& state) {
    guarded(state, [&] { startUpToFirstFrame(state); });
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tarvex

int main(int argc, char** argv) {
    tarvex::launch::changeToProgramFolder(tarvex::launch::programPath());
    tarvex::quietLog();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tarvex::Log::setSink({});
    tarvex::printLogSummary();
    return 0;
}
