#pragma once
// The headless back end: no window, no audio device. The clock is the caller's,
// input is injected through Input, pictures are read for their size only, and
// everything the game asks of the devices is recorded for tests to read.

#include <string>
#include <vector>

#include "engine/core/Drawing.h"
#include "engine/platform/Platform.h"

namespace tarvex {

// Reads a PNG file's size from its header without decoding its pixels.
class PngSizeLoader : public ImageLoader {
public:
    std::shared_ptr<Image> loadImage(const std::string& path) override;
};

class RecordingAudio : public AudioDevice {
public:
    struct Play {
        int sound;
        int channel;
        bool loop;
        double volume;
    };
    std::vector<Play> plays;
    std::vector<int> stops;
    void play(const SoundDef& sound, int channel, bool loop, double volume) override {
        plays.push_back({sound.id, channel, loop, volume});
    }
    void stop(int channel) override { stops.push_back(channel); }
    void setVolume(int, double) override {}
};

class HeadlessPlatform : public Platform {
public:
    bool createWindow(const WindowRequest& request) override;
    void setFullScreen(bool on) override { fullScreen = on; }
    bool pumpEvents() override { return !closed; }
    double nowMs() override { return clockMs; }
    void waitForNextFrame(double frameRate) override;
    void drawFrame(Engine& engine) override;
    void closeWindow() override { closed = true; }
    ImageLoader* images() override { return &loader; }
    AudioDevice* audio() override { return &audioDevice; }
    void showFatalError(const std::string& title, const std::string& text, int exitStatus) override;
    void openWebPage(const std::string& url) override { openedPages.push_back(url); }

    // What tests read.
    WindowRequest window;
    bool windowOpen = false;
    bool fullScreen = false;
    bool closed = false;
    double clockMs = 0;
    int framesDrawn = 0;
    G lastDrawing;  // what the drawing listeners drew in the last frame
    std::vector<std::string> openedPages;
    std::vector<std::pair<std::string, std::string>> fatalErrors;
    PngSizeLoader loader;
    RecordingAudio audioDevice;
};

}  // namespace tarvex
