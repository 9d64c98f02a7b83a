#pragma once
// Pictures on the SDL back end. An Image made here sits behind Image::native and
// makes the textures it is drawn with lazily: one per renderer, plus one per tint
// the picture is drawn with (the tinted pixels are computed once, so a tint costs
// nothing per frame).
//
// Each picture is held decoded once. A picture read from a file keeps the file's
// bytes (a small fraction of its pixels' size) and its decoded pixels, as an
// ARGB8888 SDL_Surface, only until its first texture is made: what needs pixels
// later (a tint, another renderer, a copy) decodes them again from those bytes,
// never from the file. A picture made from pixels keeps them.
//
// Renderers are known by a number that is never reused; a texture whose
// renderer is gone has been freed with it and is never touched again.
//
// SdlImageLoader reads a picture's file on worker threads: loading gives the
// picture with its size at once; the file's bytes, and for all but the largest
// pictures their pixels, are made ready meanwhile and waited for (on the thread
// that draws) the first time they are needed. The largest (a megabyte of pixels
// or more: the full-screen backgrounds) are decoded only when first needed.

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
// Decodes the bytes of a picture file.
DecodedPixels decode(const std::vector<unsigned char>& file);

// What a worker made of a picture file: its bytes (nothing, with the reason in
// `pixels.error`, when it could not be read), and its pixels when asked for.
struct ReadPicture {
    std::vector<unsigned char> file;
    bool read = false;
    bool decoded = false;
    DecodedPixels pixels;
};
// Pictures of at least this many bytes of pixels are decoded when first needed.
constexpr long long kDecodeWhenNeededBytes = 1 << 20;

class SdlImage {
public:
    // Takes ownership of `surface`, converting it to ARGB8888; the pixels are kept.
    explicit SdlImage(SDL_Surface* surface);
    // A picture file that a worker is still reading (and decoding) from `path`.
    SdlImage(std::future<ReadPicture> pending, std::string path);
    ~SdlImage();
    SdlImage(const SdlImage&) = delete;
    SdlImage& operator=(const SdlImage&) = delete;

    // Whether the pixels can be had: waits for the worker, and decodes them now
    // when that was left until needed. An unreadable picture is logged once.
    bool readable();
    // True when no pixel is see-through, so the picture can be copied without blending.
    bool opaque();
    // A copy of the pixels for a picture of its own (ARGB8888, freed by the caller
    // with SDL_FreeSurface); nothing when they cannot be read.
    SDL_Surface* copyPixels();

    // What the picture holds now (for tests and benchmarks): the bytes of decoded
    // pixels, and of its file, waiting for the worker first.
    std::size_t pixelBytesHeld();
    std::size_t fileBytesHeld();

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
    // Takes what the worker made, once it has.
    void settle();
    // The decoded pixels, decoding them again from the file's bytes when they are
    // not held; nothing when they cannot be read.
    SDL_Surface* pixels();
    // Lets the decoded pixels go when they can be decoded again.
    void dropPixels();

    SDL_Surface* surface_ = nullptr;
    bool opaque_ = false;
    bool broken_ = false;  // the pixels cannot be read: logged once, never tried again
    std::vector<unsigned char> file_;
    std::future<ReadPicture> pending_;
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
