/*
 * Turns game data, a platform and options into a running engine, and fills that engine's next
 * scene with fighters. Controls come first, then the devices, then the engine that takes them
 * over. queueMatch needs an engine already built this way, while gameDataIn can supply the data
 * beforehand.
 */
#include "launch/Game.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Script.h"
#include "engine/physics/Box2DPhysics.h"
#include "engine/startup/Data.h"
#include "engine/startup/Reflect.h"
#include "scripts/setup/SetupTables.h"

namespace tarvex::launch {

namespace {

void defineControls() {
    // The reset must come first, since making the registry defines the controls; the instance
    // itself is dropped at once.
    Input::reset();
    if (!Reflect::createInstance(Data::kRegistryClass))
        throw std::runtime_error(std::string("The game registry ") + Data::kRegistryClass +
                                 " is not part of the program.");
}

}  // namespace

Game::Game(GameDataSource& data, Platform& platform, GameOptions options) {
    defineControls();
    if (options.physics) physics_ = std::make_unique<Box2DPhysicsFactory>();

    EngineDevices devices;
    devices.images = platform.images();
    devices.audio = platform.audio();
    devices.saves = options.saves;
    // A borrowed pointer, null without physics. physics_ is declared before engine_, so it is
    // destroyed after the engine that uses it.
    devices.physics = physics_.get();
    if (options.openPage) devices.openUrl = std::move(options.openPage);
    else devices.openUrl = [&platform](const std::string& url) { platform.openWebPage(url); };
    if (options.onExit) devices.exitGame = std::move(options.onExit);
    else devices.exitGame = [&platform] { platform.closeWindow(); };
    devices.beforeSceneChange = [&platform] { platform.snapshotScene(); };
    engine_ = std::make_unique<Engine>(data, std::move(devices));
    if (options.seed) engine_->seedRandom(*options.seed);
}

Game::~Game() = default;

void queueMatch(Engine& engine, const LineUp& lineUp) {
    namespace setup = scripts::setup;
    auto queue = [&engine](int typeId, setup::Spot at) {
        ActorType* type = engine.actorType(typeId);
        if (!type) throw std::invalid_argument("the game data has no actor type " + std::to_string(typeId));
        engine.createActorInNextScene(type, at.x, at.y, Script::FRONT);
    };
    const int choices[2] = {lineUp.player1, lineUp.player2};
    for (int player = 1; player <= 2; ++player) {
        const int choice = choices[player - 1];
        // Zero must be skipped before the range check, which would otherwise throw for an absent
        // player.
        if (choice == 0) continue;
        if (choice < 1 || choice > setup::kFighterCount)
            throw std::invalid_argument("player " + std::to_string(player) + " has no fighter choice " +
                                        std::to_string(choice));
        // Choices count from 1 and the table from 0: choice 3 reads entry 2.
        const setup::FighterChoice& c = setup::kFighterChoices[choice - 1];
        queue(player == 1 ? c.player1Fighter : c.player2Fighter, setup::fighterSpawn(player, choice));
        queue(c.portrait, setup::portraitSpot(player));
    }
    if (lineUp.soloPortrait) queue(setup::kSoloPortrait, setup::portraitSpot(2));
}

XmlGameData& gameDataIn(const std::string& folder) {
    static std::map<std::string, std::unique_ptr<XmlGameData>> read;
    // A first call inserts an empty slot. If reading throws, the slot stays empty and the next
    // call tries again.
    std::unique_ptr<XmlGameData>& data = read[folder];
    if (!data) data = std::make_unique<XmlGameData>(folder);
    return *data;
}

}  // namespace tarvex::launch
