// The program's entry point. It chooses the back end (the SDL window; the
// headless one only for the test hook of HeadlessRun.h), gives the engine its
// devices and calls ApplicationMain::main inside one handler: an exception that
// escapes anything the game does shows a message box titled "Error" with its
// text and ends the program with exit code -1. A normal end exits with 0.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaveRecord.h"
#include "engine/data/XmlGameData.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/startup/Lib.h"
#include "launch/ApplicationMain.h"
#include "launch/HeadlessRun.h"
#include "launch/Universal.h"

namespace {

using namespace tarvex;

// Both back ends also write the message to standard error. It may quote the
// game's files, so it is made one line with no control characters first.
constexpr int kErrorExitStatus = -1;

[[noreturn]] void fail(Platform* platform, const std::string& message) {
    const std::string text = Log::escape(message);
    if (platform) platform->showFatalError("Error", text, kErrorExitStatus);
    else std::fprintf(stderr, "Error: %s\n", text.c_str());
    std::exit(kErrorExitStatus);
}

}  // namespace

int main() {
    std::unique_ptr<Platform> platform;
    launch::HeadlessRun* headless = nullptr;
    try {
        if (!launch::HeadlessRun::requested()) {
            platform = std::make_unique<SdlPlatform>();
        } else {
            auto run = std::make_unique<launch::HeadlessRun>(launch::HeadlessRun::framesRequested());
            headless = run.get();
            platform = std::move(run);
        }
        Lib::usePlatform(*platform);

        Universal::Setup setup;
        setup.openData = [] { return std::make_unique<XmlGameData>("assets/data"); };
        setup.game.physics = true;
        static FileSaveStore saves;
        setup.game.saves = &saves;
        Universal::configure(std::move(setup));

        ApplicationMain::main();
    } catch (const std::exception& e) {
        fail(platform.get(), e.what());
    } catch (...) {
        fail(platform.get(), "an unknown error ended the game");
    }
    if (headless)
        std::printf("tarvex022916: headless run ended in scene %d \"%s\" after %ld frames\n", headless->sceneId,
                    headless->sceneName.c_str(), Lib::framesRun());
    return 0;
}
