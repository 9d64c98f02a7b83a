/*
 * Limits a headless run to a set number of frames and remembers the last scene drawn.
 */
#include "launch/HeadlessRun.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"

namespace tarvex::launch {

bool HeadlessRun::pumpEvents() {
    if (pumped_ >= frames_) return false;
    ++pumped_;
    return HeadlessPlatform::pumpEvents();
}

void HeadlessRun::drawFrame(Engine& engine) {
    HeadlessPlatform::drawFrame(engine);
    sceneId = engine.currentSceneId();
    sceneName = engine.currentSceneName();
}

bool HeadlessRun::requested() {
    const char* p = std::getenv("TARVEX_PLATFORM");
    return p && std::strcmp(p, "headless") == 0;
}

long HeadlessRun::framesRequested() {
    const char* f = std::getenv("TARVEX_FRAMES");
    // Empty text needs its own test: strtol would return 0 with end at the terminator, which
    // passes below as 0 frames. "12x" and "-5" give 650.
    if (!f || !*f) return 650;
    char* end = nullptr;
    long n = std::strtol(f, &end, 10);
    return (end && *end == '\0' && n >= 0) ? n : 650;
}

}  // namespace tarvex::launch
