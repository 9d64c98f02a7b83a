#pragma once
// The SDL back end: a window of the game's size (or, offscreen, no window at all:
// the software renderer draws into memory, for the simulation runner, tests and
// benchmarks), the scene renderer, SDL_mixer sound, keyboard, mouse and game
// controllers, the clock, the message box and the web browser.
//
// The window draws with the accelerated renderer where a graphics device runs
// it, else with SDL's software renderer on the window surface (RendererChoice.h).
//
// Full screen covers the whole display; the game's picture is stretched over
// it with separate horizontal and vertical factors, without smoothing, and mouse
// positions are mapped back to game-screen pixels.

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SceneRenderer.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlInput.h"

namespace tarvex {

class SdlPlatform : public Platform {
public:
    struct Options {
        // No window: the software renderer draws into memory.
        bool offscreen = false;
        // Open the audio device (a missing device only means silence).
        bool audio = true;
    };
    SdlPlatform();
    explicit SdlPlatform(Options options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool createWindow(const WindowRequest& request) override;
    void setFullScreen(bool on) override;
    bool pumpEvents() override;
    double nowMs() override;
    void waitForNextFrame(double frameRate) override;
    void drawFrame(Engine& engine) override;
    void snapshotScene() override;
    void closeWindow() override;
    ImageLoader* images() override { return &images_; }
    AudioDevice* audio() override { return &audio_; }
    void showFatalError(const std::string& title, const std::string& text, int exitStatus) override;
    void openWebPage(const std::string& url) override;

    // For the runner, tests and benchmarks.
    SceneRenderer* sceneRenderer() const { return scene_.get(); }
    SDL_Window* window() const { return window_; }
    SdlAudio& sdlAudio() { return audio_; }
    bool vsync() const { return vsync_; }
    bool fullScreen() const { return fullScreen_; }
    // Game-screen pixel of a window position.
    void windowToGame(int wx, int wy, int& gx, int& gy) const;

private:
    // The window's renderer (see RendererChoice.h), with one log line saying which
    // it is and why; nothing when not even the software renderer can be made.
    SDL_Renderer* makeRenderer(const WindowRequest& request);
    // The pixel format of the scene renderer's finished picture.
    Uint32 pictureFormat() const;
    void handle(const SDL_Event& e);
    void present();

    Options options_;
    bool sdlReady_ = false;
    bool quit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* memory_ = nullptr;  // offscreen: what the renderer draws into
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    int width_ = 832, height_ = 576;
    bool vsync_ = false;
    bool fullScreen_ = false;
    bool borderless_ = false;  // the windowed look asked for
    double nextFrameMs_ = 0;
    Engine* lastEngine_ = nullptr;
    SdlImageLoader images_;
    SdlAudio audio_;
    PadSet pads_;
    std::vector<int> finished_;
};

}  // namespace tarvex
