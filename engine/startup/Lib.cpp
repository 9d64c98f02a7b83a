/*
 * Holds the platform pointer, the package identity and the last window request in one static
 * state, and runs the window loop on them. usePlatform must come before create, which throws
 * without a platform. create opens the window, resets the root clip, calls onLoaded and then
 * drives whichever engine is current, frame by frame. It blocks until the platform reports the end
 * or the engine asks to exit.
 */
#include "engine/startup/Lib.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace tarvex {

MovieClip Lib::current;

namespace {
struct LibState {
    Platform* platform = nullptr;
    PackageIdentity package;
    WindowRequest window;
    long frames = 0;
};

LibState& state() {
    static LibState s;
    return s;
}
}  // namespace

void Lib::usePlatform(Platform& platform) { state().platform = &platform; }

Platform& Lib::platform() {
    if (!state().platform) throw std::logic_error("the start-up layer has no platform");
    return *state().platform;
}

bool Lib::hasPlatform() { return state().platform != nullptr; }

void Lib::setPackage(const std::string& company, const std::string& file, const std::string& id,
                     const std::string& version) {
    state().package = PackageIdentity{company, file, id, version};
}

const PackageIdentity& Lib::package() { return state().package; }

const WindowRequest& Lib::window() { return state().window; }

long Lib::framesRun() { return state().frames; }

void Lib::create(const std::function<void()>& onLoaded, int width, int height, double frameRate,
                 std::optional<std::uint32_t> colour, unsigned flags, const std::string& title,
                 const std::shared_ptr<BitmapData>& icon, const char* stageClass) {
    (void)icon;        // the window keeps the system's icon
    (void)stageClass;  // the stage is always the start-up layer's own
    Platform& p = platform();
    LibState& s = state();
    s.frames = 0;
    // Filled before the window opens, so window() shows the request even when opening fails.
    s.window = WindowRequest{};
    s.window.width = width;
    s.window.height = height;
    s.window.frameRate = frameRate;
    s.window.background = colour.value_or(0x000000);
    s.window.flags = flags;
    s.window.title = title;

    if (!p.createWindow(s.window)) throw std::runtime_error("The game window could not be opened.");
    // onLoaded finds a fresh root clip, with nothing left from an earlier run.
    current = MovieClip{};
    if (onLoaded) onLoaded();

    // Taken after onLoaded, so loading time does not count towards the first frame's elapsed time.
    double last = p.nowMs();
    while (p.pumpEvents()) {
        // Read again on each turn, since the engine may start or end between frames.
        Engine* engine = Engine::engine;
        double now = p.nowMs();
        if (engine) {
            engine->frame(now - last);
            p.drawFrame(*engine);
        }
        // Moves on even without an engine, so one that appears later is not handed the whole wait
        // as a single step.
        last = now;
        ++s.frames;
        // The frame that asks to exit is still drawn and counted; just the wait is skipped.
        if (engine && engine->exitRequested()) break;
        p.waitForNextFrame(frameRate);
    }
    p.closeWindow();
}

}  // namespace tarvex
