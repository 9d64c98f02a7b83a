#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/RendererChoice.h"

namespace tarvex {
namespace {
constexpr unsigned kFlagFullScreen = 0x01, kFlagBorderless = 0x02, kFlagResizable = 0x04, kFlagHardware = 0x08,
                   kFlagVsync = 0x10;

// SDL falls back on video drivers that show nothing when it finds no display;
// the game would then run on unseen. They count only when asked for by name.
bool showsNothing(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, unseen) == 0) return true;
    return false;
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

// The GL renderer string of `renderer` when it draws with OpenGL (its context is
// the current one once it is made), else nothing.
std::string glRendererOf(SDL_Renderer* renderer) {
    if (rendererName(renderer).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's software renderer drawing into the window's own surface. SDL would show
// that surface through a GL texture if it could; here it goes to the display as
// it is.
SDL_Renderer* softwareRendererOn(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// While the fatal error's box is up: the exit status a request to end the
// program ends it with, and the program's own process id.
struct FatalBox {
    volatile std::sig_atomic_t up = 0;
    int exitStatus = 0;
    pid_t parent = 0;
};
FatalBox gBox;

void endFromTheBox(int) { ::_exit(gBox.exitStatus); }

// In a process forked while the box is up (SDL shows its X11 box from one): it
// is killed when the program ends, so the box never outlives it.
void boxChildEndsWithItsParent() {
    if (!gBox.up) return;
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != gBox.parent) ::_exit(1);  // the program ended before the line above
}

bool askedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked) return false;
    std::string list = asked;
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return false;
}
}  // namespace

SdlPlatform::SdlPlatform() : SdlPlatform(Options{}) {}

SdlPlatform::SdlPlatform(Options options) : options_(options) {
    // Pictures are never smoothed, whatever they are drawn with.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 base = options_.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(base) != 0) {
        Log::error(std::string("SDL could not start: ") + SDL_GetError());
        return;
    }
    sdlReady_ = true;
    // Without game controller support the game still runs on the keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warn(std::string("Game controllers are not available: ") + SDL_GetError());
}

SdlPlatform::~SdlPlatform() {
    closeWindow();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdlReady_) SDL_QuitSubSystem(options_.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO);
}

bool SdlPlatform::createWindow(const WindowRequest& request) {
    if (!sdlReady_) return false;
    if (renderer_) return true;
    width_ = request.width > 0 ? request.width : 832;
    height_ = request.height > 0 ? request.height : 576;
    if (options_.offscreen) {
        memory_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = memory_ ? SDL_CreateSoftwareRenderer(memory_) : nullptr;
        if (!renderer_) {
            Log::error(std::string("Could not make the software renderer: ") + SDL_GetError());
            closeWindow();
            return false;
        }
    } else {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && showsNothing(driver) && !askedFor(driver)) {
            Log::error("No display to show the game's window on: SDL found no X11 or Wayland display (is DISPLAY or "
                       "WAYLAND_DISPLAY set?)");
            return false;
        }
        Uint32 flags = SDL_WINDOW_SHOWN;
        borderless_ = (request.flags & kFlagBorderless) != 0;
        if (borderless_) flags |= SDL_WINDOW_BORDERLESS;
        if (request.flags & kFlagResizable) flags |= SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                   height_, flags);
        if (!window_) {
            Log::error(std::string("Could not open the game's window: ") + SDL_GetError());
            return false;
        }
        renderer_ = makeRenderer(request);
        if (!renderer_) {
            Log::error(std::string("Could not draw into the game's window: ") + SDL_GetError());
            closeWindow();
            return false;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_StopTextInput();  // keys only: no text input or input-method window
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, width_, height_, pictureFormat());
    if (!scene_->ok()) {
        closeWindow();
        return false;
    }
    if (window_) {
        SDL_SetRenderDrawColor(renderer_, (request.background >> 16) & 0xFF, (request.background >> 8) & 0xFF,
                               request.background & 0xFF, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }
    if (options_.audio) audio_.open();
    quit_ = false;
    nextFrameMs_ = nowMs();
    if (request.flags & kFlagFullScreen) setFullScreen(true);
    return true;
}

SDL_Renderer* SdlPlatform::makeRenderer(const WindowRequest& request) {
    Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (request.flags & kFlagVsync) accelerated |= SDL_RENDERER_PRESENTVSYNC;
#ifdef __linux__
    const bool device = hasGraphicsDevice();
#else
    const bool device = true;
#endif
    std::string why;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named && *named) {
        // The user's choice: SDL makes the renderer it names, or when it has none
        // of that name or cannot make it, the first accelerated one it can.
        std::vector<std::string> available;
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) available.emplace_back(info.name);
        }
        if (SDL_Renderer* r = SDL_CreateRenderer(window_, -1, accelerated)) {
            const std::string made = rendererName(r);
            if (SDL_strcasecmp(made.c_str(), named) == 0)
                Log::info("Drawing with the " + made + " renderer, as SDL_RENDER_DRIVER asks");
            else
                Log::info("Drawing with the " + made + " renderer: " + namedRendererProblem(named, available) +
                          ", so SDL fell back to " + made);
            return r;
        }
        why = namedRendererProblem(named, available) + ", and SDL could make no other accelerated renderer (" +
              SDL_GetError() + ")";
    } else if (auto before = softwareBeforeTrying(request.flags & kFlagHardware, std::getenv("LIBGL_ALWAYS_SOFTWARE"),
                                                  device)) {
        why = *before;
    } else if (SDL_Renderer* r = SDL_CreateRenderer(window_, -1, accelerated)) {
        const std::string gl = glRendererOf(r);
        if (!isSoftwareRasteriser(gl)) {
            Log::info("Drawing with the accelerated renderer (" + rendererName(r) + (gl.empty() ? "" : ": " + gl) + ")");
            return r;
        }
        SDL_DestroyRenderer(r);
        why = "OpenGL here is the software rasteriser " + gl;
    } else {
        why = std::string("no accelerated renderer could be made (") + SDL_GetError() + ")";
    }
    SDL_Renderer* r = softwareRendererOn(window_);
    if (r) Log::info("Drawing with SDL's software renderer on the window: " + why);
    return r;
}

Uint32 SdlPlatform::pictureFormat() const {
    // SDL's software renderer copies a picture of its window's own 32-bit format
    // straight across; any other it converts pixel by pixel every frame.
    SDL_RendererInfo info{};
    if (window_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        const Uint32 format = SDL_GetWindowPixelFormat(window_);
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return format;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

void SdlPlatform::setFullScreen(bool on) {
    fullScreen_ = on;
    if (!window_) return;
    // Full screen is the window manager's to grant; where none runs (a bare X
    // server) the window keeps its size while SDL takes it for the display's, and
    // the picture would be drawn for a larger window than there is. So the window
    // first covers the display itself, which holds with or without a manager.
    SDL_Rect display;
    if (on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn(std::string("Could not switch full screen: ") + SDL_GetError());
    if (!on) {
        SDL_SetWindowSize(window_, width_, height_);
        SDL_SetWindowBordered(window_, borderless_ ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void SdlPlatform::windowToGame(int wx, int wy, int& gx, int& gy) const {
    int ww = width_, wh = height_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) {
        gx = wx;
        gy = wy;
        return;
    }
    gx = static_cast<int>(std::floor(static_cast<double>(wx) * width_ / ww));
    gy = static_cast<int>(std::floor(static_cast<double>(wy) * height_ / wh));
}

void SdlPlatform::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
        // The drawn canvases are gone; they are drawn again from what the scene holds.
        if (scene_) scene_->forget();
        return;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone: a renderer under a new number makes them all again.
        if (scene_) scene_ = std::make_unique<SceneRenderer>(renderer_, width_, height_, pictureFormat());
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return;  // holding a key is one press
        int code = gameKeyCode(e.key.keysym.sym, e.key.keysym.scancode);
        if (code < 0) return;
        if (e.type == SDL_KEYDOWN) Input::keyDown(code);
        else Input::keyUp(code);
        return;
    }
    case SDL_MOUSEMOTION: {
        int x, y;
        windowToGame(e.motion.x, e.motion.y, x, y);
        Input::mouseMove(x, y);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) return;
        int x, y;
        windowToGame(e.button.x, e.button.y, x, y);
        Input::mouseMove(x, y);
        Input::mouseButton(e.type == SDL_MOUSEBUTTONDOWN);
        return;
    }
    default:
        pads_.handle(e);
        return;
    }
}

bool SdlPlatform::pumpEvents() {
    if (!sdlReady_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    audio_.takeFinished(finished_);
    if (Engine::engine)
        for (int ch : finished_) Engine::engine->soundFinished(ch);
    return !quit_;
}

double SdlPlatform::nowMs() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq;
}

void SdlPlatform::waitForNextFrame(double frameRate) {
    double now = nowMs();
    // Paced even with vsync: some displays report vsync and do not wait for it,
    // and a fast display would otherwise run more frames than the game's rate.
    if (frameRate <= 0) {
        nextFrameMs_ = now;
        return;
    }
    double period = 1000.0 / frameRate;
    nextFrameMs_ += period;
    if (nextFrameMs_ < now - period) {  // far behind (a slow frame, a stop in a debugger): start afresh
        nextFrameMs_ = now;
        return;
    }
    // Slept to the due time itself (to a fraction of a millisecond), not spun.
    while (now < nextFrameMs_) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(nextFrameMs_ - now));
        now = nowMs();
    }
}

void SdlPlatform::drawFrame(Engine& engine) {
    if (!scene_) return;
    if (&engine != lastEngine_) {
        scene_->forget();
        lastEngine_ = &engine;
    }
    scene_->draw(engine);
    if (window_) present();
}

void SdlPlatform::present() {
    SDL_SetRenderTarget(renderer_, nullptr);
    // The whole output, each axis with its own factor: full screen stretches
    // the picture over the display without bars. A shake moves it by the same
    // factors, black where it uncovers the window.
    SDL_Texture* picture = scene_->picture();
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const SDL_Point shift = scene_->pictureOffset();
    if (!shift.x && !shift.y) {
        SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    int ow = width_, oh = height_;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Only the part of the picture that stays in the window is copied, into the
    // part of the window it covers: nothing is drawn outside the window for SDL
    // to clip, and only the uncovered bands are painted black.
    // The source is cut where the window cuts the moved stretch, to the nearest
    // picture pixel. The stretch of that part matches the whole picture's moved
    // but for a stretched column or row here and there a window pixel to one side
    // (SDL's software renderer stretches a clipped copy whole into a new window-sized
    // picture first, every frame).
    const int dx = static_cast<int>(std::lround(static_cast<double>(shift.x) * ow / width_));
    const int dy = static_cast<int>(std::lround(static_cast<double>(shift.y) * oh / height_));
    auto cut = [](int d, int size, int out, int& from, int& length) {
        const double cutOff = static_cast<double>(std::abs(d)) * size / out;
        if (d < 0) {
            from = static_cast<int>(std::floor(cutOff + 0.5));
            length = size - from;
        } else {
            from = 0;
            length = static_cast<int>(std::floor(size - cutOff + 0.5));
        }
    };
    SDL_Rect src{};
    cut(dx, width_, ow, src.x, src.w);
    cut(dy, height_, oh, src.y, src.h);
    const SDL_Rect dst{std::max(0, dx), std::max(0, dy), ow - std::abs(dx), oh - std::abs(dy)};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) {
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_Rect bands[2];
    int n = 0;
    if (dy) bands[n++] = SDL_Rect{0, dy > 0 ? 0 : oh + dy, ow, std::abs(dy)};
    if (dx) bands[n++] = SDL_Rect{dx > 0 ? 0 : ow + dx, dst.y, std::abs(dx), dst.h};
    SDL_RenderFillRects(renderer_, bands, n);
    SDL_RenderCopy(renderer_, picture, &src, &dst);
    SDL_RenderPresent(renderer_);
}

void SdlPlatform::snapshotScene() {
    if (scene_) scene_->snapshot();
}

void SdlPlatform::closeWindow() {
    audio_.close();
    pads_.closeAll();
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (memory_) SDL_FreeSurface(memory_);
    memory_ = nullptr;
    lastEngine_ = nullptr;
    quit_ = true;
}

void SdlPlatform::showFatalError(const std::string& title, const std::string& text, int exitStatus) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (options_.offscreen) return;
    // SDL's own handlers turn SIGTERM and SIGINT into quit events, which nothing
    // reads while the box is up (on X11 SDL waits for the process that shows it),
    // so ours end the program instead; the box's process ends with it.
    static std::once_flag childHandler;
    std::call_once(childHandler, [] { ::pthread_atfork(nullptr, nullptr, boxChildEndsWithItsParent); });
    gBox.exitStatus = exitStatus;
    gBox.parent = ::getpid();
    struct sigaction end {}, oldTerm {}, oldInt {};
    end.sa_handler = endFromTheBox;
    sigemptyset(&end.sa_mask);
    ::sigaction(SIGTERM, &end, &oldTerm);
    ::sigaction(SIGINT, &end, &oldInt);
    gBox.up = 1;
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
    gBox.up = 0;
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGINT, &oldInt, nullptr);
    if (shown != 0) std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
}

void SdlPlatform::openWebPage(const std::string& url) {
    if (!isSafeWebAddress(url)) {  // the engine checks too; this edge never trusts its caller
        Log::error("Refused to open the address " + Log::quote(url));
        return;
    }
    // Everything the child needs is made before the fork.
    std::vector<char> address(url.begin(), url.end());
    address.push_back('\0');
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        Log::error(std::string("Could not start the web browser: ") + std::strerror(errno));
        return;
    }
    if (child == 0) {
        // The middle process exits at once, so the browser's process is never
        // left for this program to reap.
        pid_t browser = ::fork();
        if (browser == 0) {
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
                if (devnull > 2) ::close(devnull);
            }
            ::execvp(program, argv);
            ::_exit(127);
        }
        ::_exit(browser < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::error("Could not start the web browser");
}

}  // namespace tarvex
