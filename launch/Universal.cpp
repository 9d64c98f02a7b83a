/*
 * Runs the launch around one Root that lives for the whole process. configure stores the setup and
 * hands its data reader to Data; main then copies the registry's values into the engine's statics,
 * builds a Game on the loaded data and starts the first scene; shutdown takes the Game down before
 * the data. configure has to come before main, which takes the game options from the stored setup.
 */
#include "launch/Universal.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SaveRecord.h"
#include "engine/startup/Lib.h"
#include "engine/startup/Reflect.h"

namespace tarvex {

bool Universal::landscape = true;
bool Universal::smoothing = false;
bool Universal::pixelSnap = false;
bool Universal::fullScreen = false;

namespace {
struct Root {
    Universal::Setup setup;
    // Filled only when the options name no store. The game gets a plain pointer to it, so it has
    // to outlive game.
    std::unique_ptr<FileSaveStore> ownSaves;
    std::unique_ptr<launch::Game> game;
};

// Never destroyed at exit: the engine is ended by shutdown, while everything it
// uses still exists.
Root& root() {
    static Root* r = new Root();
    return *r;
}

// Initialized for its side effect: it makes main callable by name, with no arguments and a default
// Value as the result.
const bool kRegistered = Reflect::define("Universal", [](ClassInfo& c) {
    c.function("main", 0, [](const Arguments&) {
        Universal::main();
        return Value();
    });
});
}  // namespace

void Universal::configure(Setup setup) {
    root().setup = std::move(setup);
    // Reads the stored copy, because the parameter has been moved from by now.
    Data::useDataSource(root().setup.openData);
}

// Tries the scales from the largest down and takes the first that fits both sides. A 640 x 480
// stage on a 1920 x 1080 screen with maxScale 4 fails at 4 and at 3 (1440 lines needed) and gets 2
// with "2x". In a window the game's own scale is returned unchecked.
Universal::Layout Universal::chooseLayout(bool fullScreen, int screenWidth, int screenHeight, int stageWidth,
                                          int stageHeight, double maxScale, double gameScale,
                                          const std::string& gameImageBase) {
    if (!fullScreen) return Layout{gameScale, gameImageBase};
    static const std::pair<double, const char*> kScales[] = {{4, "4x"}, {3, "3x"}, {2, "2x"}, {1.5, "1.5x"}};
    for (const auto& [scale, folder] : kScales)
        if (maxScale >= scale && screenWidth >= stageWidth * scale && screenHeight >= stageHeight * scale)
            return Layout{scale, folder};
    return Layout{1, "1x"};
}

void Universal::main() {
    (void)kRegistered;
    // An earlier game has to be gone before the statics it runs on change.
    shutdown();
    const ClassInfo* cfg = Reflect::resolveClass(Data::kRegistryClass);
    if (!cfg)
        throw std::runtime_error(std::string("The game registry ") + Data::kRegistryClass +
                                 " is not part of the program.");
    Platform& platform = Lib::platform();

    // --- the screen set-up -----------------------------------------------------------------
    landscape = cfg->staticVar<bool>("landscape");
    smoothing = cfg->staticVar<bool>("antialias");
    pixelSnap = cfg->staticVar<bool>("pixelsnap");
    fullScreen = cfg->staticVar<bool>("startInFullScreen");
    // References into the registry: the swap and the scaling below change the values its other
    // readers see.
    auto& stageWidth = cfg->staticVar<std::int32_t>("stageWidth");
    auto& stageHeight = cfg->staticVar<std::int32_t>("stageHeight");
    // A square stage counts as landscape. With landscape set, 480 x 640 becomes 640 x 480.
    if (landscape != (stageWidth >= stageHeight)) std::swap(stageWidth, stageHeight);
    if (fullScreen) platform.setFullScreen(true);
    // The platform does not report the display's size; the picture is stretched
    // over whatever it is, so the stage's own size stands in for it.
    const int screenWidth = stageWidth, screenHeight = stageHeight;
    // With the screen equal to the stage, no scale above 1 fits, so full screen gives 1 and "1x"
    // here.
    Layout layout = chooseLayout(fullScreen, screenWidth, screenHeight, stageWidth, stageHeight,
                                 cfg->staticVar<double>("maxScale"), cfg->staticVar<double>("gameScale"),
                                 cfg->staticVar<std::string>("gameImageBase"));
    Engine::SCALE = layout.scale;
    Engine::IMG_BASE = layout.imageBase;
    stageWidth = static_cast<std::int32_t>(stageWidth * layout.scale);
    stageHeight = static_cast<std::int32_t>(stageHeight * layout.scale);
    {
        // Long side over short, so 640 x 480 and 480 x 640 both give 1.33; the inner max prevents
        // a division by zero.
        double screenRatio = static_cast<double>(std::max(screenWidth, screenHeight)) /
                             std::max(1, std::min(screenWidth, screenHeight));
        double stageRatio = static_cast<double>(std::max(stageWidth, stageHeight)) /
                            std::max(1, std::min(stageWidth, stageHeight));
        if (screenRatio > stageRatio)
            std::swap(cfg->staticVar<bool>("scaleToFit1"), cfg->staticVar<bool>("scaleToFit2"));
    }
    Engine::NO_PHYSICS = cfg->staticVar<std::int32_t>("physicsMode") == 1;
    if (cfg->staticVar<bool>("debugDraw")) Engine::DEBUG_DRAW = true;
    Engine::SMOOTHING = smoothing;
    Engine::PIXEL_SNAP = pixelSnap;
    Engine::SHOW_STATS = cfg->staticVar<bool>("showConsole");

    // --- the data, then the engine ----------------------------------------------------------
    Data& data = Data::get();
    Root& r = root();
    // A copy, so that moving it into the game leaves the stored setup intact for another call.
    launch::GameOptions options = r.setup.game;
    if (!options.saves) {
        if (!r.ownSaves) r.ownSaves = std::make_unique<FileSaveStore>();
        options.saves = r.ownSaves.get();
    }
    // With NO_PHYSICS the engine makes no world, whatever the options say.
    r.game = std::make_unique<launch::Game>(data.gameData(), platform, std::move(options));
    Engine& engine = r.game->engine();
    // The engine's scene descriptors come from the game data's own list.
    data.dropScenesXML();
    engine.resourceAssets = std::move(data.resourceAssets);
    data.resourceAssets.clear();
    const GameDef& game = data.gameData().game();
    // Compared after scaling; a mismatch is only logged and the launch goes on.
    if (game.width != stageWidth || game.height != stageHeight)
        Log::warn("The game data's screen is " + std::to_string(game.width) + " x " + std::to_string(game.height) +
                  ", the stage " + std::to_string(stageWidth) + " x " + std::to_string(stageHeight));

    engine.start(cfg->staticVar<std::int32_t>("initSceneID"));
}

void Universal::shutdown() {
    Root& r = root();
    // The game was built on Data's game data, so it goes first.
    r.game.reset();
    Data::release();
}

// Null until main has built a game, and again after shutdown.
Engine* Universal::engine() { return root().game ? &root().game->engine() : nullptr; }

}  // namespace tarvex
