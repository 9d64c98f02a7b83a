/*
 * Brings the engine up from a reflected entry point and takes it down again. main names the
 * package and passes onLoaded to Lib::create as a callback; onLoaded then reaches the engine root
 * by name through Reflect. Only the shutdown calls Universal directly.
 */
#include "launch/ApplicationMain.h"

#include <stdexcept>

#include "engine/startup/Assets.h"
#include "engine/startup/Reflect.h"
#include "launch/ProgramFolder.h"
#include "launch/Universal.h"

using namespace tarvex;

namespace {
const bool kRegistered = Reflect::define("ApplicationMain", [](ClassInfo& c) {
    c.function("main", 0, [](const Arguments&) {
        ApplicationMain::main();
        return Value();
    });
    c.var("barA", ApplicationMain::barA)
        .var("barB", ApplicationMain::barB)
        .var("container", ApplicationMain::container)
        .var("forceWidth", ApplicationMain::forceWidth)
        .var("forceHeight", ApplicationMain::forceHeight);
});
}  // namespace

void ApplicationMain::main() {
    (void)kRegistered;
    // The engine ends with the window loop, however the loop is left.
    struct EngineShutdown {
        // Declared ahead of Lib::create, so it runs on a normal return and also when an exception
        // from there unwinds this frame.
        ~EngineShutdown() { Universal::shutdown(); }
    } shutdown;
    Lib::setPackage(kCompany, kFile, kPackageId, kVersion);
    Lib::create(&ApplicationMain::onLoaded, 832, 576, 65.0, 0x000000u,
                Lib::HARDWARE | Lib::VSYNC | Lib::ALLOW_SHADERS, kFile, nullptr, nullptr);
}

void ApplicationMain::onLoaded() {
    Lib::current.stage.align = StageAlign::TOP_LEFT;
    Lib::current.stage.scaleMode = StageScaleMode::NO_SCALE;
    Lib::current.loaderInfo = LoaderInfo::create(nullptr);
    try {
        launch::changeToProgramFolder(launch::programPath());
    } catch (...) {
        // The working directory stays as it was.
    }
    // Comes after the folder change, since the asset list is looked up from the working directory.
    Assets::initialize();

    const ClassInfo* root = Reflect::resolveClass("Universal");
    if (root) {
        for (const std::string& name : Reflect::getClassFields(*root)) {
            if (name != "main") continue;
            auto member = Reflect::field(*root, name);
            if (member && member->isFunction()) {
                member->function({});
                return;
            }
            // A "main" that is not a function ends the search and reaches the throw below, as a
            // missing class does.
            break;
        }
    }
    throw std::runtime_error("The engine root Universal has no operation main.");
}
