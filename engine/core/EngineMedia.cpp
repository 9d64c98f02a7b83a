/*
 * Keeps the state of the sound channels, finds and caches pictures and fonts, places pictures on
 * layers and the HUD, and handles saved records and web addresses. Sound calls update the channel
 * record first and then tell the audio device, so the record holds even without one. Picture
 * lookups for sprites, backgrounds, tilesets and fonts all meet in getGraphicAsset, which tries
 * resourceAssets before the image device. Each device is tested before use, so a missing one leads
 * to a null picture, a logged error or no action rather than a crash.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Units.h"

namespace tarvex {

namespace {
constexpr int kChannels = 32;
}  // namespace

bool isSafeWebAddress(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    std::string lower;
    for (size_t i = 0; i < url.size() && i < 8; ++i) lower += static_cast<char>(std::tolower(url[i]));
    size_t hostStart;
    if (lower.rfind("https://", 0) == 0) hostStart = 8;
    else if (lower.rfind("http://", 0) == 0) hostStart = 7;
    else return false;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A port alone (":8080") names no host.
    if (host.empty() || host.front() == ':' || host.find('@') != std::string::npos) return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    return true;
}

// --- sound ------------------------------------------------------------------------------------------------

Sound* Engine::sound(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second.get();
}

// Starts at the volume the channel already has, so setChannelVolume also works ahead of the sound.
// A null sound or a channel outside 0 to 31 leaves everything as it was.
void Engine::playSound(Sound* s, int channel, bool loop) {
    if (!s || channel < 0 || channel >= kChannels) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.sound = s->ID();
    c.loop = loop;
    c.playing = true;
    if (devices_.audio) devices_.audio->play(s->def(), channel, loop, c.volume);
}

void Engine::stopChannel(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    // Only the playing flag is cleared; the channel keeps its sound id, loop flag and volume.
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.playing = false;
    if (devices_.audio) devices_.audio->stop(channel);
}

void Engine::stopAllSounds() {
    for (int i = 0; i < kChannels; ++i) stopChannel(i);
}

void Engine::setChannelVolume(double volume, int channel) {
    if (channel < 0 || channel >= kChannels) return;
    // Must come before the clamp: comparisons with NaN are all false, so std::clamp would hand NaN
    // through to the device.
    if (std::isnan(volume)) volume = 0;
    volume = std::clamp(volume, 0.0, 1.0);
    channels_[static_cast<size_t>(channel)].volume = volume;
    if (devices_.audio) devices_.audio->setVolume(channel, volume);
}

void Engine::soundFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    // A looping channel still counts as playing when its sound reaches the end; stopChannel is
    // what clears it.
    if (!c.loop) c.playing = false;
}

// --- pictures and effects ----------------------------------------------------------------------------

void Engine::startShaking(double intensity, double seconds) {
    shake_.intensity = intensity;
    // stepsFor is given milliseconds, so 0.5 seconds goes in as 500.
    shake_.stepsLeft = stepsFor(seconds * 1000.0, 0);
}

std::string Engine::graphicsPath(const std::string& file) { return "assets/graphics/" + IMG_BASE + "/" + file; }

std::shared_ptr<Image> Engine::getGraphicAsset(const std::string& key, const std::string& path) {
    auto it = resourceAssets.find(key);
    // An entry of another kind, or one without a picture, counts as a miss, and a successful load
    // then replaces it.
    if (it != resourceAssets.end() && it->second.kind() == Value::Kind::Image) {
        auto bmp = it->second.asImage();
        if (bmp && bmp->image) return bmp->image;
    }
    std::shared_ptr<Image> img = devices_.images ? devices_.images->loadImage(path) : nullptr;
    // Failures are not stored here, so a later call with the same key tries the device again.
    if (img) {
        auto bmp = std::make_shared<BitmapData>();
        bmp->image = img;
        bmp->width = img->width;
        bmp->height = img->height;
        resourceAssets[key] = Value(bmp);
    }
    return img;
}

std::shared_ptr<Image> Engine::animationImage(int spriteId, const std::string& animationId) {
    std::string file = std::to_string(spriteId) + "-" + animationId + ".png";
    return getGraphicAsset(file, graphicsPath("sprite-" + file));
}

const std::shared_ptr<Image>& Engine::animationImage(const ActorType& type, const AnimationDef& animation) {
    // The key is the address of the definition, not its id, so definitions must stay where they
    // are in memory while their entries exist. A null picture is stored too and is not looked for
    // again through this map.
    auto it = animationImages_.find(&animation);
    if (it == animationImages_.end())
        it = animationImages_.emplace(&animation, animationImage(type.def().spriteId, animation.id)).first;
    return it->second;
}

const std::shared_ptr<Image>& Engine::backgroundImage(int backgroundId) {
    auto it = backgroundImages_.find(backgroundId);
    // Only frame 0 is kept in this map; the overload with a frame number goes through
    // getGraphicAsset each time.
    if (it == backgroundImages_.end()) it = backgroundImages_.emplace(backgroundId, backgroundImage(backgroundId, 0)).first;
    return it->second;
}

std::shared_ptr<Image> Engine::backgroundImage(int backgroundId, int frame) {
    std::string file = std::to_string(backgroundId) + "-" + std::to_string(frame) + ".png";
    return getGraphicAsset(file, graphicsPath("background-" + file));
}

std::shared_ptr<Image> Engine::tilesetImage(int tilesetId) {
    std::string file = std::to_string(tilesetId) + ".png";
    return getGraphicAsset(file, graphicsPath("tileset-" + file));
}

// Text held in resourceAssets under "<id>.fnt" wins over the file on disk. Both a missing file and
// text that fails to parse store null, so later calls return null at once.
std::shared_ptr<BitmapFont> Engine::font(int id) {
    auto it = fonts_.find(id);
    if (it != fonts_.end()) return it->second;
    std::string key = std::to_string(id) + ".fnt";
    std::string text;
    auto asset = resourceAssets.find(key);
    if (asset != resourceAssets.end() && asset->second.isText()) {
        text = asset->second.asText();
    } else {
        std::ifstream in(graphicsPath("font-" + key), std::ios::binary);
        if (!in) {
            Log::once("Warning: no font " + std::to_string(id));
            fonts_[id] = nullptr;  // not looked for again in this run
            return nullptr;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::shared_ptr<BitmapFont> f;
    try {
        f = BitmapFont::parse(text, graphicsPath("font-" + key));
    } catch (const std::exception& e) {
        Log::once(std::string("Warning: ") + e.what());
        fonts_[id] = nullptr;
        return nullptr;
    }
    f->id = id;
    f->image = getGraphicAsset(std::to_string(id) + ".png", graphicsPath("font-" + std::to_string(id) + ".png"));
    fonts_[id] = f;
    return f;
}

std::shared_ptr<BitmapData> Engine::imageForActor(Actor* a) {
    if (!a) {
        warnMissingActor("getImageForActor");
        return nullptr;
    }
    // From here the result is never null: an actor without an animation or type gets a bitmap with
    // no picture set, and only a null actor gives null.
    auto bmp = makePooled<BitmapData>();
    const AnimationDef* anim = a->currentAnimation();
    if (!anim || !a->getType()) return bmp;
    bmp->image = animationImage(*a->getType(), *anim);
    // Frames lie side by side in one strip, so frame 3 of a 32 pixel wide animation starts at x =
    // 96.
    bmp->x = a->getCurrentFrame() * anim->width;
    bmp->y = 0;
    bmp->width = anim->width;
    bmp->height = anim->height;
    return bmp;
}

void Engine::attachToLayer(const std::shared_ptr<BitmapData>& image, int refKind, const std::string& ref, double x,
                           double y) {
    if (!image) return;
    Layer* layer = nullptr;
    if (refKind == 0) {
        try {
            // std::stoi throws on text that is no number or does not fit an int; catching it turns
            // a bad id into the same warning as an unknown layer.
            layer = layerById(std::stoi(ref));
        } catch (const std::exception&) {
            layer = nullptr;
        }
    } else {
        layer = layerByName(ref);
    }
    if (!layer) {
        Log::once("Warning: no layer '" + ref + "' for a picture");
        return;
    }
    // Layers and the HUD draw from the same counter, so a picture attached later has the higher
    // number wherever it went.
    layer->decals.push_back({*image, x, y, ++pictureSerial_});
}

void Engine::attachToHUD(const std::shared_ptr<BitmapData>& image, double x, double y) {
    if (image) hud_.push_back({*image, x, y, ++pictureSerial_});
}

int Engine::randomInt(int low, int high) {
    // The distribution requires low <= high. Both ends can come up: randomInt(5, 2) gives 2, 3, 4
    // or 5.
    if (high < low) std::swap(low, high);
    std::uniform_int_distribution<int> d(low, high);
    return d(rng_);
}

// --- saved records and web pages ------------------------------------------------------------------

void Engine::saveGame(const std::string& name, const std::function<void(bool)>& done) {
    bool ok = false;
    if (devices_.saves) {
        std::vector<std::pair<std::string, Value>> entries;
        for (const auto& n : attributeOrder_) {
            const Value& v = attributes_[n];
            // Only numbers and booleans go into a record, and loadGame applies the same filter;
            // attributes of other kinds are skipped without a message.
            if (v.isNumber() || v.isBool()) entries.emplace_back(n, v);
        }
        std::string error;
        ok = devices_.saves->save(name, entries, error);
        if (!ok) Log::error("Could not save the record \"" + name + "\": " + error);
    } else {
        Log::error("Could not save the record \"" + name + "\": no save storage");
    }
    if (done) done(ok);
}

void Engine::loadGame(const std::string& name, const std::function<void(bool)>& done) {
    if (devices_.saves) {
        std::string error;
        auto record = devices_.saves->load(name, error);
        if (!record) {
            Log::error("Could not read the record \"" + name + "\": " + error + "; the defaults stay");
        } else {
            if (!error.empty())
                Log::warn("Parts of the record \"" + name + "\" could not be read and were left out: " + error);
            // Attributes the record does not name keep their present values, since nothing is
            // reset first.
            for (const auto& [key, value] : *record) {
                if (value.isNumber() || value.isBool()) setGameAttribute(key, value);
            }
        }
    }
    // The callback gets true even when there is no storage or the record could not be read, so it
    // tells that loading is over, not that it worked.
    if (done) done(true);
}

void Engine::openURL(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        Log::error("Refused to open the address " + Log::quote(url) + ": only http and https addresses open");
        return;
    }
    if (devices_.openUrl) devices_.openUrl(url);
}

}  // namespace tarvex
