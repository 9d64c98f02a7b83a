// The game-data reader (XmlGameData) on hostile files.
//
// An input is a first line naming one file of the game data: "game.xml",
// "resources.xml", "scenes.xml", "behaviors.xml", "scene-<id>.xml" or
// "scene-<id>.scn"; the rest of the input is the text that takes that file's
// place. The other files are the game's own, copied once into a scratch folder.
// The data is then read as the game reads it: a file of the whole game by the
// constructor, followed by a level scene by loadScene; a scene file by loadScene
// of the game as read once from the game's own files.
//
// The reader's promise: it gives data, or throws std::runtime_error whose message
// starts with the path of a file of the data ("<file>:<line>: <what>"); nothing
// else escapes, and nothing crashes, leaks or runs away with the memory.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "engine/data/XmlGameData.h"

namespace {

namespace fs = std::filesystem;
using tarvex::fuzz::broken;

constexpr int kLevelScene = 24;  // a versus level: tiles, placed actors, scripts, points

struct Data {
    tarvex::fuzz::ScratchFolder folder{"data"};
    std::unique_ptr<tarvex::XmlGameData> game;  // the game's own files, read once
    Data() {
        for (const auto& e : fs::directory_iterator(TARVEX_GAME_DATA_DIR))
            if (e.is_regular_file()) fs::copy_file(e.path(), folder.path() / e.path().filename());
        game = std::make_unique<tarvex::XmlGameData>(folder.path().string());
    }
};

Data& data() {
    static Data d;
    return d;
}

// The file an input stands in for, and the scene to load.
struct Target {
    std::string file;
    int scene = kLevelScene;
    bool wholeGame = true;  // a file the constructor reads
};

std::optional<Target> targetOf(const std::string& line) {
    static const std::regex gameFile("game\\.xml|resources\\.xml|scenes\\.xml|behaviors\\.xml");
    static const std::regex sceneFile("scene-([0-9]{1,3})\\.(xml|scn)");
    std::smatch m;
    if (std::regex_match(line, gameFile)) return Target{line};
    if (std::regex_match(line, m, sceneFile)) return Target{line, std::stoi(m[1].str()), false};
    return std::nullopt;
}

void read(Data& d, const Target& target) {
    if (target.wholeGame) {
        tarvex::XmlGameData game(d.folder.path().string());
        game.loadScene(target.scene);
    } else {
        d.game->loadScene(target.scene);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const std::size_t eol = input.find('\n');
    if (eol == std::string::npos || eol > 20) return -1;
    const std::optional<Target> target = targetOf(input.substr(0, eol));
    if (!target) return -1;

    Data& d = data();
    const fs::path file = d.folder.path() / target->file;
    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    const std::string original = existed ? tarvex::fuzz::readBytes(file) : std::string();
    tarvex::fuzz::writeBytes(file, input.substr(eol + 1));

    const std::string folder = d.folder.path().string();
    try {
        read(d, *target);
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        if (message.compare(0, folder.size() + 1, folder + "/") != 0)
            broken("a data fault without the file it is in: \"" + message + "\"");
    }

    if (existed) tarvex::fuzz::writeBytes(file, original);
    else fs::remove(file, ec);
    return 0;
}
