// Every game test program works in the game's folder of the build tree (where the
// program, its data and the generated graphics, fonts and sounds lie), as the game
// itself works in its own folder: from whatever folder it is started, by ctest or
// by hand, the engine's paths (assets/graphics/1x/..., assets/fonts/...) reach the
// generated files. Done before main, so that the test list and every test see it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

const bool kInGameFolder = [] {
    std::error_code ec;
    std::filesystem::current_path(TARVEX_GAME_FOLDER, ec);
    if (ec) {
        std::fprintf(stderr, "game tests: cannot work in the game's folder %s: %s\n", TARVEX_GAME_FOLDER,
                     ec.message().c_str());
        std::exit(1);
    }
    return true;
}();

}  // namespace
