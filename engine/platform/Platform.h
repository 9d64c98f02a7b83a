#pragma once
// The edge of the program: window, picture, device events, clock, audio device,
// pictures from files, message box and the web browser. Two back ends: sdl/
// (the real game) and headless/ (tests, simulation, benchmarks).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Devices.h"

namespace tarvex {

class Engine;

struct WindowRequest {
    int width = 832, height = 576;
    double frameRate = 65;
    std::uint32_t background = 0x000000;
    unsigned flags = 0;  // FULLSCREEN 0x01, BORDERLESS 0x02, RESIZABLE 0x04, HARDWARE 0x08, VSYNC 0x10, ...
    std::string title;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window (or, headless, pretends to); false with a message logged when it cannot.
    virtual bool createWindow(const WindowRequest& request) = 0;
    // Full screen stretches the picture over the screen, each axis with its own factor.
    virtual void setFullScreen(bool on) = 0;
    // Handles what the devices did since the last call and passes it to Input
    // (game key codes, mouse in game-screen pixels, pad buttons by the game's
    // numbering). False once the window has been closed.
    virtual bool pumpEvents() = 0;
    // Milliseconds from an arbitrary start, for frame timing.
    virtual double nowMs() = 0;
    // Waits until the next frame is due at `frameRate` frames per second.
    virtual void waitForNextFrame(double frameRate) = 0;
    // Draws the engine's current scene once.
    virtual void drawFrame(Engine& engine) = 0;
    // Keeps a picture of the scene on screen (the crossfade starts from it).
    virtual void snapshotScene() {}
    virtual void closeWindow() = 0;

    virtual ImageLoader* images() = 0;
    virtual AudioDevice* audio() = 0;

    // Shows an error the program ends with, `exitStatus` being its exit status, and
    // returns once the player has read it. A request to end the program (SIGTERM,
    // SIGINT) that comes while it is shown ends the program at once with
    // `exitStatus`, and the message with it.
    virtual void showFatalError(const std::string& title, const std::string& text, int exitStatus) = 0;
    // `url` has been checked: an absolute http or https address.
    virtual void openWebPage(const std::string& url) = 0;
};

}  // namespace tarvex
