#pragma once
// Pictures on the SDL back end. An Image made here keeps its decoded pixels as an
// ARGB8888 SDL_Surface behind Image::native, and makes the textures it is drawn
// with lazily: one per renderer, plus one per tint the picture is drawn with
// (the tinted pixels are computed once, so a tint costs nothing per frame).
//
// Renderers are known by a number that is never reused; a texture whose
// renderer is gone has been freed with it and is never touched again.
//
// A picture read by SdlImageLoader is decoded on worker threads: loading gives
// the picture with its size at once, and its pixels are waited for (on the
// thread that draws) the first time they are needed.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Devices.h"
#include "engine/core/Types.h"

namespace tarvex {

// Pixels as decoded: an ARGB8888 surface (nothing, with the reason, on failure).
struct DecodedPixels {
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    std::string error;
};
// Converts `surface` (owned from now on) to ARGB8888 and looks at its alpha.
DecodedPixels prepare(SDL_Surface* surface);

class SdlImage {
public:
    // Takes ownership of `surface`, converting it to ARGB8888.
    explicit SdlImage(SDL_Surface* surface);
    // Pixels that a worker is still decoding from `path`.
    SdlImage(std::shared_future<DecodedPixels> pending, std::string path);
    ~SdlImage();
    SdlImage(const SdlImage&) = delete;
    SdlImage& operator=(const SdlImage&) = delete;

    // The pixels (waiting for them when still being decoded); nothing when they
    // could not be read, which is logged once.
    SDL_Surface* surface();
    // True when no pixel is see-through, so the picture can be copied without blending.
    bool opaque();

    // The texture for renderer number `rendererId`; with a tint, a texture whose
    // pixels have moved toward the tint colour by its amount (alpha kept).
    SDL_Texture* texture(SDL_Renderer* renderer, std::uint64_t rendererId, const TintFilter* tint = nullptr);

    static constexpr std::uint32_t kTag = 0x53444c49;  // marks the objects of this class behind Image::native
    const std::uint32_t tag = kTag;

private:
    struct Entry {
        std::uint64_t renderer;
        bool tinted;
        std::uint32_t colour;
        double amount;
        SDL_Texture* texture;
    };
    void settle();

    SDL_Surface* surface_ = nullptr;
    bool opaque_ = false;
    std::shared_future<DecodedPixels> pending_;
    std::string path_;
    std::vector<Entry> textures_;
};

// The SdlImage behind `image`, or nothing when it was not made by this back end.
SdlImage* sdlImageOf(const Image& image);
// Wraps `surface` (owned from now on) as an engine Image; nothing when `surface` is null.
std::shared_ptr<Image> makeImage(SDL_Surface* surface);

// Renderer numbers: a renderer is registered when made and retired just before
// it is destroyed.
std::uint64_t registerRenderer();
void retireRenderer(std::uint64_t id);
bool rendererAlive(std::uint64_t id);

// Moves each colour channel of `argb` toward `colour` by `amount`, keeping alpha.
std::uint32_t tintPixel(std::uint32_t argb, std::uint32_t colour, double amount);

// Reads PNG files (and, without the worker threads, any other format SDL_image
// knows). A missing file gives nothing and one log line "Missing asset: <path>";
// a file that is not a picture gives nothing and one line naming the file and
// the reason (pixels found broken only while decoding are logged then, and the
// picture draws as nothing). Failed paths are remembered, so asking again costs
// no file access.
class SdlImageLoader : public ImageLoader {
public:
    SdlImageLoader();
    ~SdlImageLoader() override;
    std::shared_ptr<Image> loadImage(const std::string& path) override;

private:
    class Decoder;
    std::unique_ptr<Decoder> decoder_;
    std::unordered_map<std::string, bool> failed_;
};

}  // namespace tarvex
