#pragma once
// For programs on the SDL back end without a screen or a sound card: SDL's dummy
// drivers unless the environment names others, and PNG pictures drawn pixel by
// pixel. Linked as tarvex_test_sdl.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace tarvex::testsupport {

// Set before anything starts SDL.
inline const bool kSdlDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

// Writes a w x h PNG picture whose pixel (x, y) is `pixel(x, y)` (0xAARRGGBB),
// making the folders on the way; throws std::runtime_error when it cannot.
inline void writePng(const std::filesystem::path& file, int w, int h,
                     const std::function<std::uint32_t(int x, int y)>& pixel) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error("cannot make a picture for " + file.string());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
    }
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tarvex::testsupport
