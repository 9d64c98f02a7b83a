/*
 * Turns picture files and surfaces into textures. For a PNG file, loadImage() reads just the
 * header on the calling thread, queues the path for a Decoder worker and returns an Image whose
 * SdlImage holds the future. settle() takes the result when something first needs it, pixels()
 * decodes the kept bytes when no surface is held, and texture() builds and caches what is drawn.
 * Workers touch no SdlImage and log nothing: bytes, surface and error text come back through the
 * future. Cached textures carry their renderer's number, so a renderer must be registered before
 * its first texture is made and retired before it is destroyed.
 */
#include "engine/platform/sdl/SdlImage.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace tarvex {
namespace {

// Made on first use, so it is ready whenever the first renderer registers. No lock guards it:
// register, retire and query from one thread.
std::unordered_set<std::uint64_t>& liveRenderers() {
    static std::unordered_set<std::uint64_t> live;
    return live;
}

// A tinted picture is kept per distinct tint; a game uses a handful, so older
// variants beyond this many are dropped rather than piling up.
constexpr size_t kMaxTintsPerImage = 8;

}  // namespace

std::uint64_t registerRenderer() {
    static std::uint64_t next = 0;
    // Numbers start at 1, so 0 never names a live renderer.
    std::uint64_t id = ++next;
    liveRenderers().insert(id);
    return id;
}

void retireRenderer(std::uint64_t id) { liveRenderers().erase(id); }

bool rendererAlive(std::uint64_t id) { return liveRenderers().count(id) > 0; }

// Each pixel moves by `amount` toward the tint colour shaded by the pixel's own
// lightness (a mid-grey pixel toward the colour itself, lighter ones lighter,
// darker ones darker), alpha kept: a full grey tint greys a picture out and
// still shows what it is.
std::uint32_t tintPixel(std::uint32_t argb, std::uint32_t colour, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // Lightness scaled so that mid-grey gives about 1, black 0 and white 2. With a colour channel
    // of 64, a white pixel heads for 128 and a black one for 0.
    const double shade = 2.0 * (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
    auto mix = [&](int shift) {
        double from = (argb >> shift) & 0xFF;
        // The cap keeps a bright result inside its 8 bits: 200 on a white pixel would be 400 and
        // spill into the next channel.
        double to = std::min(255.0, ((colour >> shift) & 0xFF) * shade);
        return static_cast<std::uint32_t>(std::lround(from + (to - from) * amount)) << shift;
    };
    return (argb & 0xFF000000u) | mix(16) | mix(8) | mix(0);
}

DecodedPixels prepare(SDL_Surface* surface) {
    DecodedPixels out;
    if (!surface) return out;
    SDL_Surface* argb = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        argb = surface;
    } else if (surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // What the PNG decoder gives: only red and blue change places.
        argb = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (argb) {
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                const auto* src = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
                auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                             static_cast<size_t>(y) * argb->pitch);
                for (int x = 0; x < surface->w; ++x) {
                    std::uint32_t v = src[x];
                    // Alpha and green stay in place while the lowest byte and the third one swap:
                    // 0xFF102030 becomes 0xFF302010.
                    dst[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
                }
            }
            SDL_UnlockSurface(surface);
        }
        SDL_FreeSurface(surface);
    } else {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    }
    if (!argb) {
        out.error = std::string("cannot convert its pixels: ") + SDL_GetError();
        return out;
    }
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
    // Assumed opaque until a pixel with alpha below 255 turns up, which ends both loops; only a
    // fully opaque picture is scanned to its end.
    out.opaque = true;
    for (int y = 0; y < argb->h && out.opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                out.opaque = false;
                break;
            }
    }
    out.surface = argb;
    return out;
}

DecodedPixels decode(const std::vector<unsigned char>& file) {
    DecodedPixels d;
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 1 makes SDL_image close the stream, also on failure. The stream only points into `file`,
    // which has to stay unchanged until this returns.
    SDL_Surface* s = in ? IMG_Load_RW(in, 1) : nullptr;
    if (s) d = prepare(s);
    else d.error = IMG_GetError();
    return d;
}

SdlImage::SdlImage(SDL_Surface* surface) {
    DecodedPixels d = prepare(surface);
    surface_ = d.surface;
    opaque_ = d.opaque;
    broken_ = !surface_;
}

SdlImage::SdlImage(std::future<ReadPicture> pending, std::string path)
    : pending_(std::move(pending)), path_(std::move(path)) {}

void SdlImage::settle() {
    // get() leaves the future invalid, so everything below runs once and later calls return here.
    // Pictures made from a surface never have a valid future.
    if (!pending_.valid()) return;
    ReadPicture r = pending_.get();
    file_ = std::move(r.file);
    // A file that was read but not decoded skips this block: it is not broken, and pixels()
    // decodes it from file_ later.
    if (r.decoded || !r.read) {
        surface_ = r.pixels.surface;
        opaque_ = r.pixels.opaque;
        r.pixels.surface = nullptr;
        if (!surface_) {
            broken_ = true;
            file_.clear();
            Log::warn("Unreadable picture " + path_ + ": " + r.pixels.error);
        }
    }
}

SDL_Surface* SdlImage::pixels() {
    settle();
    // A broken picture returns null here without another attempt or log line.
    if (surface_ || broken_) return surface_;
    DecodedPixels d = decode(file_);
    surface_ = d.surface;
    opaque_ = d.opaque;
    if (!surface_) {
        broken_ = true;
        file_.clear();
        Log::warn("Unreadable picture " + path_ + ": " + d.error);
    }
    return surface_;
}

void SdlImage::dropPixels() {
    // Without file bytes the surface is the only copy of the picture, so it stays.
    if (surface_ && !file_.empty()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

bool SdlImage::readable() { return pixels() != nullptr; }

bool SdlImage::opaque() {
    // Answering from the flag avoids decoding the file again just to ask, once the pixels have
    // been dropped. A texture can only exist after a decode, so the flag is set by then.
    if (!textures_.empty()) return opaque_;  // known since the pixels were first decoded
    pixels();
    return opaque_;
}

SDL_Surface* SdlImage::copyPixels() {
    // Noted before pixels() may decode: pixels brought back only for this copy are dropped again
    // once a texture exists. If none exists yet they are kept for making the first one.
    const bool held = surface_ != nullptr;
    SDL_Surface* from = pixels();
    if (!from) return nullptr;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!held && !textures_.empty()) dropPixels();
    return copy;
}

std::size_t SdlImage::pixelBytesHeld() {
    settle();
    return surface_ ? static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h) : 0;
}

std::size_t SdlImage::fileBytesHeld() {
    settle();
    return file_.size();
}

SdlImage::~SdlImage() {
    // Waits for a worker still busy with this picture, because a surface it delivers is owned here
    // and must be freed below.
    settle();
    for (const auto& e : textures_)
        if (rendererAlive(e.renderer)) SDL_DestroyTexture(e.texture);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SdlImage::texture(SDL_Renderer* renderer, std::uint64_t rendererId, const TintFilter* tint) {
    settle();
    if (broken_ || !renderer) return nullptr;
    // A zero, negative or NaN amount counts as untinted and shares the plain texture. Colour and
    // amount are then set to 0, so that all such requests match one entry.
    bool tinted = tint && tint->amount > 0;
    std::uint32_t colour = tinted ? (tint->colour & 0xFFFFFFu) : 0;
    double amount = tinted ? std::min(tint->amount, 1.0) : 0;
    size_t variants = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!rendererAlive(it->renderer)) {  // freed along with its renderer
            it = textures_.erase(it);
            continue;
        }
        // The amount is compared exactly, so a tint that fades through many values makes a new
        // texture for each distinct value.
        if (it->renderer == rendererId && it->tinted == tinted && it->colour == colour && it->amount == amount)
            return it->texture;
        if (it->renderer == rendererId && it->tinted) ++variants;
        ++it;
    }

    SDL_Surface* surface = pixels();
    if (!surface) return nullptr;
    SDL_Texture* tex = nullptr;
    if (!tinted) {
        tex = SDL_CreateTextureFromSurface(renderer, surface);
    } else {
        if (variants >= kMaxTintsPerImage) {
            // Entries are appended in order, so the first match is the oldest made, not the least
            // recently used: with eight tints held, a ninth replaces the first. A pointer returned
            // earlier for that tint is dead afterwards, so ask for the texture at each draw
            // instead of storing it.
            auto old = std::find_if(textures_.begin(), textures_.end(),
                                    [&](const Entry& e) { return e.renderer == rendererId && e.tinted; });
            SDL_DestroyTexture(old->texture);
            textures_.erase(old);
        }
        // The tint goes into a copy because the held surface must stay untinted for other tints,
        // renderers and copyPixels().
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!copy) return nullptr;
        SDL_LockSurface(surface);
        SDL_LockSurface(copy);
        for (int y = 0; y < surface->h; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     static_cast<size_t>(y) * surface->pitch);
            auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) +
                                                         static_cast<size_t>(y) * copy->pitch);
            for (int x = 0; x < surface->w; ++x) dst[x] = tintPixel(src[x], colour, amount);
        }
        SDL_UnlockSurface(copy);
        SDL_UnlockSurface(surface);
        tex = SDL_CreateTextureFromSurface(renderer, copy);
        SDL_FreeSurface(copy);
    }
    if (!tex) {
        Log::once(std::string("Could not make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textures_.push_back({rendererId, tinted, colour, amount, tex});
    dropPixels();  // the texture holds the picture now
    return tex;
}

SdlImage* sdlImageOf(const Image& image) {
    if (!image.native) return nullptr;
    auto* candidate = static_cast<SdlImage*>(image.native.get());
    return candidate->tag == SdlImage::kTag ? candidate : nullptr;
}

std::shared_ptr<Image> makeImage(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // Read now, because the SdlImage constructor takes the surface over and may free it while
    // converting.
    const int w = surface->w, h = surface->h;
    auto native = std::make_shared<SdlImage>(surface);
    if (!native->readable()) return nullptr;
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->native = std::static_pointer_cast<void>(native);
    return img;
}

// Worker threads that read (and decode) picture files in the order they were asked for.
class SdlImageLoader::Decoder {
public:
    Decoder() {
        // hardware_concurrency() may return 0 when the count is unknown; the clamp then gives one
        // worker, and a 16-thread machine gets 8.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        // Started in the constructor's body, when every member is ready, including stop_, which is
        // declared after threads_.
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
    }
    ~Decoder() {
        {
            // Setting stop_ under the lock keeps a worker that has just checked its condition from
            // falling asleep after the notification and never waking.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();  // what was asked for is decoded first
    }
    std::future<ReadPicture> submit(const std::string& path, bool decodeNow) {
        std::promise<ReadPicture> promise;
        std::future<ReadPicture> future = promise.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(Job{path, decodeNow, std::move(promise)});
        }
        wake_.notify_one();
        return future;
    }

private:
    void work() {
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                // Leaves only when the queue is empty, even after stop_ is set. A job thrown away
                // would break its promise, and settle() would then get an exception from get().
                if (jobs_.empty()) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Done outside the lock, so other workers can take jobs meanwhile. Jobs start in order
            // but may finish in another.
            job.done.set_value(readPicture(job.path, job.decodeNow));
        }
        // SDL keeps its error text per thread; this thread is not one of SDL's,
        // so what an unreadable picture left there is freed here.
        SDL_TLSCleanup();
    }

    struct Job {
        std::string path;
        bool decodeNow = true;
        std::promise<ReadPicture> done;
    };
    static ReadPicture readPicture(const std::string& path, bool decodeNow) {
        ReadPicture r;
        std::ifstream in(path, std::ios::binary);
        r.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that failed to open is neither good nor at its end. An empty file is treated as
        // unreadable too.
        r.read = in.good() || in.eof();
        if (!r.read || r.file.empty()) {
            r.read = false;
            r.file.clear();
            r.pixels.error = "cannot read the file";
            return r;
        }
        if (decodeNow) {
            r.pixels = decode(r.file);
            r.decoded = true;
        }
        return r;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

namespace {
// Missing also covers what is there but is not a regular file, such as a directory. Other means no
// usable PNG header was found.
enum class FileKind { Missing, Png, Other };
// Whether the file is there and, for a PNG picture, its size from the header.
FileKind examine(const std::string& path, int& w, int& h) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileKind::Missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileKind::Missing;
    }
    unsigned char b[24] = {};
    ssize_t got = ::read(fd, b, sizeof b);
    ::close(fd);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the first chunk's length (4), its name IHDR (4), the
    // width (4) and the height (4). A shorter file counts as Other.
    if (got != static_cast<ssize_t>(sizeof b) || !std::equal(sig, sig + 8, b) || b[12] != 'I' || b[13] != 'H' ||
        b[14] != 'D' || b[15] != 'R')
        return FileKind::Other;
    // Big-endian: 00 00 02 80 gives 640. A value with its top bit set comes out negative and fails
    // the range check below.
    auto be32 = [&](int at) { return static_cast<int>((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]); };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0 && w <= 16384 && h <= 16384 ? FileKind::Png : FileKind::Other;
}
}  // namespace

SdlImageLoader::SdlImageLoader() {
    // Before any worker starts: SDL_image sets its PNG decoder up on first use.
    IMG_Init(IMG_INIT_PNG);
}

SdlImageLoader::~SdlImageLoader() = default;

std::shared_ptr<Image> SdlImageLoader::loadImage(const std::string& path) {
    // Only failures are remembered: asking again for a good path reads the file anew and gives a
    // separate Image.
    if (failed_.count(path)) return nullptr;
    int w = 0, h = 0;
    FileKind kind = examine(path, w, h);
    if (kind == FileKind::Missing) {
        failed_[path] = true;
        Log::warn("Missing asset: " + path);
        return nullptr;
    }
    bool png = kind == FileKind::Png;
    bool looksLikePng = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (png) {
        // The worker threads start with the first PNG picture, so a loader that never meets one
        // has none.
        if (!decoder_) decoder_ = std::make_unique<Decoder>();
        auto img = std::make_shared<Image>();
        img->width = w;
        img->height = h;
        // 512 x 512 pixels are exactly 1048576 bytes and wait until needed; 512 x 511 are 1046528
        // and are decoded by the worker.
        const bool decodeNow = static_cast<long long>(w) * h * 4 < kDecodeWhenNeededBytes;
        img->native =
            std::static_pointer_cast<void>(std::make_shared<SdlImage>(decoder_->submit(path, decodeNow), path));
        return img;
    }
    if (looksLikePng) {
        failed_[path] = true;
        Log::warn("Unreadable picture " + path + ": not a PNG picture");
        return nullptr;
    }
    // Other formats are read and decoded right here on the calling thread, so the caller waits for
    // the whole picture.
    SDL_Surface* surface = IMG_Load(path.c_str());
    std::shared_ptr<Image> img = surface ? makeImage(surface) : nullptr;
    if (!img) {
        failed_[path] = true;
        // `surface` is only tested for null here: makeImage() took it over, so its contents must
        // not be touched any more.
        Log::warn("Unreadable picture " + path + ": " + (surface ? "cannot convert its pixels" : IMG_GetError()));
        return nullptr;
    }
    return img;
}

}  // namespace tarvex
