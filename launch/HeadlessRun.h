#pragma once
// The test hook of the program: with the environment variable
// TARVEX_PLATFORM=headless the program runs on the headless back end (no window,
// no sound, a simulated clock) for TARVEX_FRAMES frames (default 650, ten seconds
// of game time) and then ends as if its window had been closed, printing the
// scene it was in:
//
//   tarvex022916: headless run ended in scene 15 "Splash" after 650 frames
//
// The game itself has no command line; only tests set these variables.

#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"

namespace tarvex::launch {

class HeadlessRun : public HeadlessPlatform {
public:
    explicit HeadlessRun(long frames) : frames_(frames) {}
    bool pumpEvents() override;
    void drawFrame(Engine& engine) override;

    // The scene shown by the last frame drawn (-1 before the first).
    int sceneId = -1;
    std::string sceneName;

    // Whether the environment asks for a headless run, and for how many frames.
    static bool requested();
    static long framesRequested();

private:
    long frames_;
    long pumped_ = 0;
};

}  // namespace tarvex::launch
