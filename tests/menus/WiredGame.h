#pragma once
// WiredGame: the real game headless, like GameHarness, but with the two devices
// that the front end reaches and GameHarness leaves out: the saved record on
// disk (a FileSaveStore in a folder of the test's choosing) and the web browser
// (the headless platform records the pages it is asked to open). The menu scenes
// need no physics, so it runs without a physics world.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SaveRecord.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace tarvex::test {

class WiredGame {
public:
    explicit WiredGame(const std::string& saveFolder);
    ~WiredGame();
    WiredGame(const WiredGame&) = delete;
    WiredGame& operator=(const WiredGame&) = delete;

    void startScene(int sceneId) { engine_->start(sceneId); }
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine_->step();
    }
    void run(double ms) { step(static_cast<int>(ms / Engine::kStepMs + 0.5)); }
    void press(const std::string& control);
    void release(const std::string& control);

    Engine& engine() { return *engine_; }
    HeadlessPlatform& platform() { return platform_; }
    FileSaveStore& store() { return store_; }
    const std::vector<std::string>& log() const { return log_; }

private:
    HeadlessPlatform platform_;
    FileSaveStore store_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> log_;
};

}  // namespace tarvex::test
