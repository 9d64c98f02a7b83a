#pragma once
// The one place that puts the game together. A Game is the engine on the game
// data with a platform's devices and the game's controls: the program's start
// (Universal), the tests, the benchmarks and the runner all build theirs here,
// and differ only in the options below.
//
// Making a Game, in this order:
//   1. input back to its start, with the game's controls defined (the game
//      registry "scripts.MyAssets" defines them when it is made);
//   2. the devices: the platform's pictures and sound, the options' physics, save
//      store and page opener, the platform's window closed when the game exits,
//      and the platform's picture of the old scene kept at a scene change;
//   3. the engine on the data, seeded when the options give a seed.
// queueMatch puts a match's fighters where the selection screens' match start
// puts them, from the same tables.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Devices.h"
#include "engine/core/Engine.h"
#include "engine/data/XmlGameData.h"
#include "engine/platform/Platform.h"

namespace tarvex::launch {

struct GameOptions {
    // A Box2D world in each scene; without it actors move by their velocity alone.
    bool physics = false;
    // Where saved records are kept; nothing: saving fails and loading keeps the defaults.
    SaveStore* saves = nullptr;
    // Where the web pages the game asks for go; nothing: the platform opens them
    // (the headless platform records them).
    std::function<void(const std::string& url)> openPage;
    // What happens when the game exits; nothing: the platform's window closes.
    std::function<void()> onExit;
    // The seed of the game's random numbers; nothing: the engine's own.
    std::optional<std::uint32_t> seed;
};

class Game {
public:
    // Throws std::runtime_error when the program has no game registry. `data` and
    // `platform` must outlive the game.
    Game(GameDataSource& data, Platform& platform, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() const { return *engine_; }

private:
    std::unique_ptr<PhysicsFactory> physics_;
    std::unique_ptr<Engine> engine_;
};

// Who plays a match: each player's fighter choice, 1 to 10 as on the selection
// screens, or 0 for a player who is not in it.
struct LineUp {
    int player1 = 1;
    int player2 = 1;
    // Player 1 alone in endless: the solo portrait in player 2's portrait place.
    bool soloPortrait = false;
};

// Queues the line-up's fighters and portraits for the next scene, where the match
// start of the selection screens puts them. Throws std::invalid_argument for a
// choice out of range or a type the data lacks.
void queueMatch(Engine& engine, const LineUp& lineUp);

// The game data in `folder`, read on the first call for that folder and kept for
// the rest of the program: for tests and benchmarks, whose data does not change
// while they run. Throws as XmlGameData does.
XmlGameData& gameDataIn(const std::string& folder);

}  // namespace tarvex::launch
