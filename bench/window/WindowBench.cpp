// The game in a real window, as a player starts it, on a private Xvfb without a
// window manager (so on this machine's GL, whatever it is): each run is a fresh
// process, this program started again (fork and exec) with the machine's own
// sound as it is, that goes through the program's own start (ApplicationMain,
// Lib, Universal, Data with every picture preloaded), full screen as the game
// opens, and then plays a versus match on level 1 with both triggers held, paced
// by the program's own frame loop at 65 frames a second. One run has its sound
// device missing: SDL's ALSA driver pointed at a sound card that is not there.
//
// Reported per display size: the time from just before the fork to the first
// frame the engine drew (the window's first picture is its background colour as
// it opens), and in the match, over 4 s after a second to settle: the processor
// time per frame (all threads), the frames per second, the resident memory, and
// the share of frames shown shaken.
// The first frame and the processor time are also given as medians over the runs.
// A second benchmark runs the start alone, to the first frame, fifteen times.
// The label names the renderer the window drew with.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <SDL.h>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SaveRecord.h"
#include "engine/core/Script.h"
#include "engine/data/XmlGameData.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/startup/Assets.h"
#include "engine/startup/Lib.h"
#include "launch/ApplicationMain.h"
#include "launch/Game.h"
#include "launch/ProgramFolder.h"
#include "launch/Universal.h"
#include "scripts/registry/GameIds.h"
#include "tests/xvfb/XvfbSupport.h"

namespace tarvex {
namespace {

namespace ids = ::scripts::ids;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A "VmRSS:"-like line of /proc/self/status, in megabytes.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n) / 1024.0;
    return 0;
}

// What a run found, sent from the child to the benchmark through a pipe.
struct RunResult {
    bool ok = false;
    double firstFrameS = 0;
    double cpuPerFrameMs = 0;
    double fps = 0;
    double rssMb = 0;
    double peakMb = 0;
    double shakenShare = 0;  // of the measured frames, those shown shaken
    char renderer[96] = {};
    char error[160] = {};
};

constexpr int kSettleFrames = 65;    // 1 s in the match before measuring
constexpr int kMeasuredFrames = 260;  // 4 s

// The SDL back end in a window, with the program's loop steered from its frames:
// the splash's first frame, then the versus match, its frames measured.
class MeasuredWindow : public SdlPlatform {
public:
    MeasuredWindow(Clock::time_point started, bool startOnly)
        : SdlPlatform(Options{false, true}), born_(started), startOnly_(startOnly) {}

    bool pumpEvents() override { return !done_ && SdlPlatform::pumpEvents(); }

    void drawFrame(Engine& engine) override {
        SdlPlatform::drawFrame(engine);
        if (!firstFrame_) {
            firstFrame_ = true;
            result.firstFrameS = seconds(born_, Clock::now());
            if (SDL_Renderer* r = window() ? SDL_GetRenderer(window()) : nullptr) {
                SDL_RendererInfo info{};
                if (SDL_GetRendererInfo(r, &info) == 0)
                    std::snprintf(result.renderer, sizeof result.renderer, "%s", info.name);
            }
            if (startOnly_) {
                result.ok = true;
                done_ = true;
                return;
            }
            startMatch(engine);
            return;
        }
        if (engine.currentSceneId() != ids::scene::kLevel1Multiplayer) return;
        if (inMatch_ % 100 == 0) keepFiring();
        ++inMatch_;
        if (inMatch_ > kSettleFrames && sceneRenderer()) {
            const SDL_Point shift = sceneRenderer()->pictureOffset();
            shaken_ += shift.x != 0 || shift.y != 0;
        }
        if (inMatch_ == kSettleFrames) {
            cpu0_ = processCpuSeconds();
            wall0_ = Clock::now();
        } else if (inMatch_ == kSettleFrames + kMeasuredFrames) {
            result.cpuPerFrameMs = 1000 * (processCpuSeconds() - cpu0_) / kMeasuredFrames;
            result.fps = kMeasuredFrames / seconds(wall0_, Clock::now());
            result.rssMb = statusMb("VmRSS:");
            result.peakMb = statusMb("VmHWM:");
            result.shakenShare = static_cast<double>(shaken_) / kMeasuredFrames;
            result.ok = true;
            done_ = true;
        }
    }

    RunResult result;

private:
    // As the selection screen's start does: the match's attributes, the fighters of
    // choice 1 queued, the switch to the level.
    void startMatch(Engine& engine) {
        Engine::setGameAttribute("1player", false);
        Engine::setGameAttribute("Versusmode", true);
        Engine::setGameAttribute("Lives", 3);
        launch::queueMatch(engine, launch::LineUp{1, 1});
        engine.switchScene(ids::scene::kLevel1Multiplayer, nullptr, nullptr);
    }
    // Both triggers held, ammunition and health kept up, the fighters put back.
    void keepFiring() {
        for (const char* name : {"Ammo", "Ammo2"}) Engine::setGameAttribute(name, 30);
        for (const char* name : {"Health", "Health2"}) Engine::setGameAttribute(name, 20);
        const int groups[2] = {4, 5};
        const double at[2][2] = {{100, 408}, {400, 312}};
        for (int p = 0; p < 2; ++p)
            for (Actor* a : Script::getActorGroup(groups[p])->list)
                if (a->isAlive()) a->setXY(at[p][0], at[p][1]);
        for (const char* control : {"L", "F"}) Input::keyDown(Input::keysOf(control).front());
    }

    Clock::time_point born_;
    bool startOnly_;
    bool firstFrame_ = false, done_ = false;
    int inMatch_ = 0;
    int shaken_ = 0;
    double cpu0_ = 0;
    Clock::time_point wall0_;
};

// The option that makes this program a run's child: the pipe's descriptor, the
// display, the saves folder, the parent's clock reading before the fork, and "start"
// (to the first frame only) or "match".
constexpr const char* kChildOption = "--window-run";

// In the child, started again by exec: the program's start and the match; never
// returns.
[[noreturn]] void runChild(int out, const std::string& display, const std::filesystem::path& saves,
                           Clock::time_point started, bool startOnly) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Log::setSink([](const std::string&) {});
    RunResult r;
    try {
        FileSaveStore store(saves.string());
        auto platform = std::make_unique<MeasuredWindow>(started, startOnly);
        Lib::usePlatform(*platform);
        Assets::reset();
        Universal::Setup setup;
        setup.openData = [] { return std::make_unique<XmlGameData>("assets/data"); };
        setup.game.physics = true;
        setup.game.saves = &store;
        Universal::configure(std::move(setup));
        ApplicationMain::main();
        r = platform->result;
        if (!r.ok) std::snprintf(r.error, sizeof r.error, "the match was not reached or the window closed early");
    } catch (const std::exception& e) {
        std::snprintf(r.error, sizeof r.error, "%s", e.what());
    }
    ssize_t written = ::write(out, &r, sizeof r);
    ::_exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
}

// `noSoundDevice`: the run's SDL looks for its sound on a card that is not there;
// `startOnly`: the run ends at the first frame.
std::optional<RunResult> runOnce(const std::string& display, const std::filesystem::path& saves, bool noSoundDevice,
                                 bool startOnly, std::string& why) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // Everything the child needs is made before the fork.
    const std::string fd = std::to_string(fds[1]);
    std::string self = "/proc/self/exe";
    std::string option = kChildOption;
    std::string folder = saves.string();
    std::fflush(nullptr);
    const Clock::time_point started = Clock::now();
    const std::string at = std::to_string(started.time_since_epoch().count());
    std::string displayName = display;
    std::string what = startOnly ? "start" : "match";
    char* argv[] = {self.data(), option.data(), const_cast<char*>(fd.c_str()), displayName.data(), folder.data(),
                    const_cast<char*>(at.c_str()), what.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        why = std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::fcntl(fds[1], F_SETFD, 0);  // the write end lives on through exec
        if (noSoundDevice) {
            setenv("SDL_AUDIODRIVER", "alsa", 1);
            setenv("AUDIODEV", "hw:97,0", 1);
        }
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    RunResult r;
    size_t got = 0;
    while (got < sizeof r) {
        ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got != sizeof r) {
        why = "the run ended without a result";
        return std::nullopt;
    }
    if (!r.ok) {
        why = r.error;
        return std::nullopt;
    }
    return r;
}

void BM_WindowStartAndVersusMatch(benchmark::State& state) {
    xvfb::XServer x;
    if (auto why = x.start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError(("no Xvfb: " + *why).c_str());
        return;
    }
    xvfb::TempDir saves("tarvex-window-bench");  // never the player's own record
    double fps = 0, rss = 0, peak = 0, shaken = 0;
    std::vector<double> firstFrames, cpus;
    int runs = 0;
    std::string renderer;
    for (auto _ : state) {
        std::string why;
        std::optional<RunResult> r = runOnce(x.display(), saves.path(), state.range(2) != 0, false, why);
        if (!r) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(r->firstFrameS);
        firstFrames.push_back(1000 * r->firstFrameS);
        cpus.push_back(r->cpuPerFrameMs);
        fps += r->fps;
        rss += r->rssMb;
        peak += r->peakMb;
        shaken += r->shakenShare;
        renderer = r->renderer;
        ++runs;
    }
    // Medians over the runs (the time column is their mean).
    state.counters["first_frame_ms_median"] = median(firstFrames);
    state.counters["match_cpu_ms_per_frame"] = median(cpus);
    state.counters["match_fps"] = fps / runs;
    state.counters["match_rss_mb"] = rss / runs;
    state.counters["peak_rss_mb"] = peak / runs;
    state.counters["match_shaken_share"] = shaken / runs;
    state.SetLabel("renderer: " + renderer);
}
BENCHMARK(BM_WindowStartAndVersusMatch)
    ->Args({1024, 768, 0})
    ->Args({1920, 1080, 0})
    ->Args({1024, 768, 1})
    ->ArgNames({"w", "h", "no_sound_device"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The start alone, to the first frame, more often: with the machine's own sound
// and with the sound device missing.
void BM_WindowStart(benchmark::State& state) {
    xvfb::XServer x;
    if (auto why = x.start(1024, 768)) {
        state.SkipWithError(("no Xvfb: " + *why).c_str());
        return;
    }
    xvfb::TempDir saves("tarvex-window-bench");
    std::vector<double> firstFrames;
    for (auto _ : state) {
        std::string why;
        std::optional<RunResult> r = runOnce(x.display(), saves.path(), state.range(0) != 0, true, why);
        if (!r) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(r->firstFrameS);
        firstFrames.push_back(1000 * r->firstFrameS);
    }
    state.counters["first_frame_ms_median"] = median(firstFrames);
    state.counters["first_frame_ms_max"] = *std::max_element(firstFrames.begin(), firstFrames.end());
}
BENCHMARK(BM_WindowStart)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("no_sound_device")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
}  // namespace tarvex

int main(int argc, char** argv) {
    tarvex::launch::changeToProgramFolder(tarvex::launch::programPath());
    if (argc == 7 && std::strcmp(argv[1], tarvex::kChildOption) == 0) {
        const tarvex::Clock::time_point started{tarvex::Clock::duration{std::atoll(argv[5])}};
        tarvex::runChild(std::atoi(argv[2]), argv[3], argv[4], started, std::strcmp(argv[6], "start") == 0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
