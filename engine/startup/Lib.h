#pragma once
// Lib: the start-up layer's front door. It holds the program's package identity,
// opens the game window through the program's Platform, calls the program's
// on-loaded operation once the window and its stage exist, and then runs the
// window loop until the window closes or the game exits:
//
//   each frame: platform.pumpEvents(), engine.frame(elapsed ms by platform.nowMs()),
//               platform.drawFrame(engine), platform.waitForNextFrame(frame rate)
//
// The engine it drives is the running one (Engine::engine), which the on-loaded
// operation starts. When the loop ends the window is closed and create returns;
// ending the engine is the caller's.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Types.h"
#include "engine/platform/Platform.h"

namespace tarvex {

enum class StageAlign { CENTER, TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };
enum class StageScaleMode { SHOW_ALL, EXACT_FIT, NO_BORDER, NO_SCALE };

class DisplayObject {
public:
    virtual ~DisplayObject() = default;
};

// Where the stage's picture sits in the window and how the window scales it.
// The engine lays out and scales its own picture, so these are kept as set.
struct Stage {
    StageAlign align = StageAlign::CENTER;
    StageScaleMode scaleMode = StageScaleMode::SHOW_ALL;
};

class LoaderInfo {
public:
    // A new loader information object for `content` (which may be nothing).
    static std::shared_ptr<LoaderInfo> create(DisplayObject* content) {
        auto info = std::make_shared<LoaderInfo>();
        info->content = content;
        return info;
    }
    DisplayObject* content = nullptr;
};

// The root display container.
class MovieClip : public DisplayObject {
public:
    Stage stage;
    std::shared_ptr<LoaderInfo> loaderInfo;
};

struct PackageIdentity {
    std::string company, file, id, version;
};

class Lib {
public:
    // Window flags.
    static constexpr unsigned FULLSCREEN = 0x01;
    static constexpr unsigned BORDERLESS = 0x02;
    static constexpr unsigned RESIZABLE = 0x04;
    static constexpr unsigned HARDWARE = 0x08;
    static constexpr unsigned VSYNC = 0x10;
    static constexpr unsigned HW_AA = 0x20;
    static constexpr unsigned HW_AA_HIRES = 0x60;
    static constexpr unsigned ALLOW_SHADERS = 0x80;
    static constexpr unsigned REQUIRE_SHADERS = 0x100;
    static constexpr unsigned DEPTH_BUFFER = 0x200;
    static constexpr unsigned STENCIL_BUFFER = 0x400;

    // The back end that the program chose; it must outlive every use of Lib.
    static void usePlatform(Platform& platform);
    // Throws std::logic_error when no platform was given.
    static Platform& platform();
    static bool hasPlatform();

    static void setPackage(const std::string& company, const std::string& file, const std::string& id,
                           const std::string& version);
    static const PackageIdentity& package();

    // Opens the window (a std::runtime_error when it cannot be opened), calls
    // `onLoaded` once, runs the window loop and returns when the loop has ended.
    // `colour` is the window's background; `icon` and `stageClass` may be nothing
    // (no icon, the start-up layer's own stage).
    static void create(const std::function<void()>& onLoaded, int width, int height, double frameRate,
                       std::optional<std::uint32_t> colour, unsigned flags, const std::string& title,
                       const std::shared_ptr<BitmapData>& icon, const char* stageClass);

    // The window request of the last create.
    static const WindowRequest& window();
    // Frames run by the last window loop.
    static long framesRun();

    static MovieClip current;
};

}  // namespace tarvex
