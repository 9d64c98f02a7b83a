// tarvex-runner: runs the real game data without a window from a chosen scene,
// feeds control presses, pad buttons and mouse clicks at given steps, and writes
// PNG pictures of given steps. A tool for tests and for looking at the game; the
// game itself has no command line. It works in the folder holding assets/; the
// paths given on its command line are taken from the folder it is started in.
//
// The game is put together by the program's own assembly (launch/Game.h): the
// game data from assets/data, the game's scripts from their registry, Box2D
// physics, the SDL back end (here its software renderer drawing into memory,
// without sound).

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SaveRecord.h"
#include "engine/data/XmlGameData.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "launch/Game.h"
#include "tests/support/TempDir.h"

namespace {

using namespace tarvex;

// Plays a scripted session: the whole command line is parsed into Options first, then run() enters
// the root folder, loads the data, builds an offscreen platform and a game, and starts the scene.
// Each step feeds its scripted inputs, advances the engine once, draws if wanted and saves the
// pictures asked for. A bad command line exits with 2, a failure while running returns 1, and a
// finished run returns 0.
const char* kUsage =
    "usage: tarvex-runner --scene N [options]\n"
    "  --scene N                 the scene to start (its id in the game data)\n"
    "  --steps N                 logic steps of 10 ms to run (default 100)\n"
    "  --root DIR                the folder holding assets/ (default: the build tree)\n"
    "  --data DIR                the game data folder (default: the root's assets/data)\n"
    "  --seed N                  seed of the game's random numbers (default 1)\n"
    "  --attr NAME VALUE         sets a game attribute before the start (number, true/false or text)\n"
    "  --queue TYPE X Y          an actor of type TYPE created at X,Y when the scene starts\n"
    "  --fighters P1 P2          the fighters of fighter choices P1 and P2 (1-10) and their\n"
    "                            portraits, where the match start puts them; P2 0: player 1\n"
    "                            alone, with the solo portrait in player 2's place\n"
    "  --press STEP CONTROL      the control's key goes down in step STEP\n"
    "  --release STEP CONTROL    the control's key goes up in step STEP\n"
    "  --key STEP CODE           the key with the game's key code CODE goes down in step STEP\n"
    "  --keyup STEP CODE         ... goes up\n"
    "  --pad STEP PAD BUTTON     a pad button (classic numbering) goes down in step STEP\n"
    "  --padup STEP PAD BUTTON   ... goes up\n"
    "  --move STEP X Y           the mouse pointer moves to X,Y (game-screen pixels) in step STEP\n"
    "  --click STEP X Y          the pointer arrives at X,Y in step STEP, the button goes down in\n"
    "                            step STEP+1 and up in step STEP+2\n"
    "  --shot STEP FILE.png      writes the picture drawn after step STEP (0: before the first step)\n"
    "  --draw-every N            draws a frame after every N steps (default 1; 0: only for shots)\n"
    "  --save-dir DIR            where saved records go (default: a fresh temporary folder)\n"
    "Relative paths are taken from the folder the runner is started in.\n";

// Which fields count depends on kind: a is a key code or a pad number, b is a pad button, and x
// and y are read for Move alone. The mouse button kinds carry no position, so a Move has to come
// first to place the pointer.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PadDown, PadUp, Move, MouseDown, MouseUp };
    explicit InputEvent(Kind k) : kind(k) {}
    Kind kind;
    int a = 0, b = 0;
    double x = 0, y = 0;
    // When not empty, this wins over a; feed() looks the key up at the moment the event is due.
    std::string control;  // for key events given by control name
};

struct Options {
    // -1 means not given; parse() refuses to return while it is negative.
    int scene = -1;
    long steps = 100;
    std::string root, data, saveDir;
    std::uint32_t seed = 1;
    int drawEvery = 1;
    std::vector<std::pair<std::string, std::string>> attributes;
    struct Queued {
        int type;
        double x, y;
    };
    std::vector<Queued> queued;
    std::optional<launch::LineUp> fighters;
    // A multimap lets several events share a step. Events with equal steps keep the order in which
    // they were inserted, so they are fed in command line order.
    std::multimap<long, InputEvent> inputs;
    std::multimap<long, std::string> shots;
};

// A path of the command line as the folder the runner was started in sees it,
// since the run itself works in the root folder.
std::string fromStartFolder(const std::string& path) {
    std::error_code ec;
    // The current folder is the base here, so this must run during parsing, before run() changes
    // folder. Started in /a/b, "../x.png" becomes /a/x.png. If no absolute path can be formed, the
    // text is returned unchanged.
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// Being noreturn, this can end number() and real() without a return value after it.
[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "tarvex-runner: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

// Converts the whole text or ends the program. stol stops at the first character it cannot use, so
// "12x" converts to 12 with used at 2 of 3 characters and is refused. Text without digits and
// values out of range throw, and reach the same usage message through the empty catch.
long number(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        long v = std::stol(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    usage(std::string(what) + " must be a whole number, not '" + text + "'");
}

double real(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    usage(std::string(what) + " must be a number, not '" + text + "'");
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    // Hands out the following argument and moves the index that the main loop shares, so an
    // option's values must be fetched in the order they are written. The returned reference stays
    // valid because args is not changed after it is built.
    auto next = [&](const std::string& option) -> const std::string& {
        if (i >= args.size()) usage(option + " needs more values");
        return args[i++];
    };
    auto step = [&](const std::string& option) {
        long s = number(next(option), "a step");
        if (s < 0) usage("steps are counted from 0");
        return s;
    };
    while (i < args.size()) {
        std::string opt = args[i++];
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (opt == "--scene") {
            o.scene = static_cast<int>(number(next(opt), "--scene"));
        } else if (opt == "--steps") {
            o.steps = number(next(opt), "--steps");
        } else if (opt == "--root") {
            // Kept as typed, unlike the other paths: chdir in run() still resolves it from the
            // start folder.
            o.root = next(opt);
        } else if (opt == "--data") {
            o.data = fromStartFolder(next(opt));
        } else if (opt == "--seed") {
            // The cast wraps modulo 2^32, so -1 gives the seed 4294967295.
            o.seed = static_cast<std::uint32_t>(number(next(opt), "--seed"));
        } else if (opt == "--save-dir") {
            o.saveDir = fromStartFolder(next(opt));
        } else if (opt == "--draw-every") {
            o.drawEvery = static_cast<int>(number(next(opt), "--draw-every"));
        } else if (opt == "--attr") {
            // Read in a statement of its own because the order in which call arguments are
            // evaluated is unspecified; two next() calls inside one call could swap name and
            // value.
            std::string name = next(opt);
            o.attributes.emplace_back(name, next(opt));
        } else if (opt == "--queue") {
            int type = static_cast<int>(number(next(opt), "an actor type"));
            double x = real(next(opt), "x");
            o.queued.push_back({type, x, real(next(opt), "y")});
        } else if (opt == "--fighters") {
            int p1 = static_cast<int>(number(next(opt), "a fighter choice"));
            int p2 = static_cast<int>(number(next(opt), "a fighter choice"));
            // Only the second choice may be 0, which also sets the line-up's third field: "4 0"
            // gives {4, 0, true}, while "0 4" is refused.
            if (p1 < 1 || p1 > 10 || p2 < 0 || p2 > 10) usage("fighter choices are 1 to 10 (0 for player 2: alone)");
            o.fighters = launch::LineUp{p1, p2, p2 == 0};
        } else if (opt == "--press" || opt == "--release") {
            long s = step(opt);
            InputEvent e(opt == "--press" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
            // The name is not checked here; an unknown control shows up only when its step is
            // reached, as an exception from feed() that ends the run.
            e.control = next(opt);
            o.inputs.emplace(s, e);
        } else if (opt == "--key" || opt == "--keyup") {
            long s = step(opt);
            InputEvent e(opt == "--key" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
            e.a = static_cast<int>(number(next(opt), "a key code"));
            o.inputs.emplace(s, e);
        } else if (opt == "--pad" || opt == "--padup") {
            long s = step(opt);
            InputEvent e(opt == "--pad" ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp);
            e.a = static_cast<int>(number(next(opt), "a pad number"));
            e.b = static_cast<int>(number(next(opt), "a button number"));
            o.inputs.emplace(s, e);
        } else if (opt == "--move" || opt == "--click") {
            long s = step(opt);
            InputEvent e(InputEvent::Kind::Move);
            e.x = real(next(opt), "x");
            e.y = real(next(opt), "y");
            o.inputs.emplace(s, e);
            // A click becomes three events: "--click 10 40 50" moves the pointer in step 10,
            // presses in step 11 and releases in step 12. With --steps 11 the release would never
            // be fed.
            if (opt == "--click") {
                o.inputs.emplace(s + 1, InputEvent(InputEvent::Kind::MouseDown));
                o.inputs.emplace(s + 2, InputEvent(InputEvent::Kind::MouseUp));
            }
        } else if (opt == "--shot") {
            long s = step(opt);
            o.shots.emplace(s, fromStartFolder(next(opt)));
        } else {
            usage("unknown option '" + opt + "'");
        }
    }
    // Checked after the loop, since options may come in any order.
    if (o.scene < 0) usage("--scene is needed");
    if (o.steps < 0) usage("--steps cannot be negative");
    return o;
}

// Tries the exact words true and false, then a number, and falls back to text. A number must use
// up the whole text: "3" becomes 3.0, but "3a" and "True" stay text. stod also takes forms such as
// "0x10" and "inf", and a value out of range such as "1e999" throws and so stays text.
Value attributeValue(const std::string& text) {
    if (text == "true") return Value(true);
    if (text == "false") return Value(false);
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size()) return Value(v);
    } catch (const std::exception&) {
    }
    return Value(text);
}

// Feeds one scripted input through the same path as the devices.
void feed(const InputEvent& e) {
    // A control with several keys is worked through its first one. Press and release use the same
    // lookup, so they hit the same key as long as the control's keys stay the same in between.
    auto keyOf = [](const InputEvent& ev) {
        if (ev.control.empty()) return ev.a;
        auto keys = Input::keysOf(ev.control);
        if (keys.empty()) throw std::runtime_error("the game has no control named '" + ev.control + "'");
        return keys.front();
    };
    switch (e.kind) {
    case InputEvent::Kind::KeyDown: Input::keyDown(keyOf(e)); break;
    case InputEvent::Kind::KeyUp: Input::keyUp(keyOf(e)); break;
    case InputEvent::Kind::PadDown: Input::padButton(e.a, e.b, true); break;
    case InputEvent::Kind::PadUp: Input::padButton(e.a, e.b, false); break;
    case InputEvent::Kind::Move: Input::mouseMove(e.x, e.y); break;
    case InputEvent::Kind::MouseDown: Input::mouseButton(true); break;
    case InputEvent::Kind::MouseUp: Input::mouseButton(false); break;
    }
}

std::string defaultRoot() {
#if defined(TARVEX_RUNNER_ROOT)
    // The macro must be a string literal, since it is joined to "/assets" at compile time. Without
    // that folder, the start folder serves as root.
    if (std::filesystem::is_directory(TARVEX_RUNNER_ROOT "/assets")) return TARVEX_RUNNER_ROOT;
#endif
    return ".";
}

int run(const Options& o) {
    std::string root = o.root.empty() ? defaultRoot() : o.root;
    // From here on relative paths count from the root, which is why the command line's other paths
    // were made absolute earlier.
    if (::chdir(root.c_str()) != 0) {
        std::fprintf(stderr, "tarvex-runner: cannot work in %s: %s\n", root.c_str(), std::strerror(errno));
        return 1;
    }
    std::string dataFolder = o.data.empty() ? "assets/data" : o.data;
#if defined(TARVEX_RUNNER_SOURCE_DATA)
    // The fallback applies only when --data was not given; a folder the user named is used even if
    // it has no game.xml.
    if (o.data.empty() && !std::filesystem::exists(dataFolder + "/game.xml")) dataFolder = TARVEX_RUNNER_SOURCE_DATA;
#endif

    // Saved records go to a folder of this run's own, never the player's.
    std::string saveDir = o.saveDir;
    std::optional<testsupport::TempDir> ownSaveDir;  // removed at the end of the run
    if (saveDir.empty()) {
        try {
            saveDir = ownSaveDir.emplace("tarvex-runner").path().string();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tarvex-runner: cannot make a folder for saved records: %s\n", e.what());
            return 1;
        }
    }

    // A pointer, so that construction can fail inside the try while the data outlives it. The game
    // is built on a reference to this object, so it must stay declared before the game.
    std::unique_ptr<XmlGameData> data;
    try {
        data = std::make_unique<XmlGameData>(dataFolder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex-runner: %s\n", Log::escape(e.what()).c_str());
        return 1;
    }

    SdlPlatform platform(SdlPlatform::Options{/*offscreen=*/true, /*audio=*/false});
    WindowRequest window;
    // The window takes the game's own size from the data, so the data has to be loaded first.
    window.width = data->game().width;
    window.height = data->game().height;
    window.title = "tarvex-runner";
    if (!platform.createWindow(window)) return 1;

    // The game options hold a pointer to this store, so it is declared before the game and
    // destroyed after it.
    FileSaveStore saves(saveDir);
    launch::GameOptions options;
    options.physics = true;
    options.saves = &saves;
    options.seed = o.seed;
    options.openPage = [](const std::string& url) { std::printf("web page asked for: %s\n", url.c_str()); };
    // The window stays for the pictures still to be written; the run ends after the step.
    options.onExit = [] {};
    // Declared after the data, platform, save store and temporary folder, and so destroyed before
    // all of them, since locals go in reverse order.
    std::unique_ptr<launch::Game> game;
    try {
        game = std::make_unique<launch::Game>(*data, platform, std::move(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex-runner: %s\n", e.what());
        return 1;
    }
    Engine& engine = game->engine();

    // Writes every picture asked for at this step, and returns true when there are none. It does
    // not draw: it saves what the renderer holds, so drawFrame must come first. False means a file
    // could not be written and ends the run.
    auto shoot = [&](long stepNo) -> bool {
        auto [from, to] = o.shots.equal_range(stepNo);
        for (auto it = from; it != to; ++it) {
            std::string error;
            if (!platform.sceneRenderer()->savePng(it->second, error)) {
                std::fprintf(stderr, "tarvex-runner: cannot write %s: %s\n", it->second.c_str(), error.c_str());
                return false;
            }
            std::printf("step %ld: %s\n", stepNo, it->second.c_str());
        }
        return true;
    };

    long stepsRun = 0;
    bool started = false;
    try {
        // Attributes, queued actors and fighters are all set before engine.start, because the
        // actors are created for the next scene, which is the one started below.
        for (const auto& [name, value] : o.attributes) Engine::setGameAttribute(name, attributeValue(value));
        for (const auto& q : o.queued) {
            ActorType* type = engine.actorType(q.type);
            if (!type) throw std::runtime_error("the game data has no actor type " + std::to_string(q.type));
            engine.createActorInNextScene(type, q.x, q.y, Script::FRONT);
        }
        if (o.fighters) launch::queueMatch(engine, *o.fighters);
        engine.start(o.scene);
        started = true;
        // Drawn whatever --draw-every says, so that a picture of step 0 shows the scene before any
        // step.
        platform.drawFrame(engine);
        if (!shoot(0)) return 1;
        for (long s = 1; s <= o.steps; ++s) {
            // Inputs go in before the step, so the step they are scheduled for already sees them.
            auto [from, to] = o.inputs.equal_range(s);
            for (auto it = from; it != to; ++it) feed(it->second);
            engine.step();
            stepsRun = s;
            // A wanted picture forces a frame: with --draw-every 4 and a shot at step 6, frames
            // are drawn at 4, 6 and 8. The test for above 0 also keeps the remainder from dividing
            // by zero.
            bool wanted = o.shots.count(s) > 0;
            if (wanted || (o.drawEvery > 0 && s % o.drawEvery == 0)) platform.drawFrame(engine);
            if (!shoot(s)) return 1;
            // Tested after the pictures, so those of the exiting step are still written; those of
            // later steps are not.
            if (engine.exitRequested()) {
                std::printf("the game asked to exit in step %ld\n", s);
                break;
            }
        }
    } catch (const std::exception& e) {
        // stepsRun changes only once a step has finished, so a throw inside step 5 finds it at 4
        // and the message names step 5. Before the start there is no step to name, so the scene is
        // named instead.
        if (started) std::fprintf(stderr, "tarvex-runner: step %ld: %s\n", stepsRun + 1, Log::escape(e.what()).c_str());
        else std::fprintf(stderr, "tarvex-runner: cannot start scene %d: %s\n", o.scene, Log::escape(e.what()).c_str());
        return 1;
    }
    std::printf("scene %d \"%s\" after %ld steps\n", engine.currentSceneId(), engine.currentSceneName().c_str(),
                stepsRun);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // No display and no sound card needed.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a value already in the environment, so a caller can still pick another
    // driver. Both are set before run() creates the platform.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return run(parse(argc, argv));
}
