/*
 * Keeps one process-wide library of listed paths and serves pictures and texts from it.
 * initialize() has to run first, since a path that is not in the list is refused even when its
 * file exists. A picture request tries the cache, then the list and the disk, then the decoder,
 * and wraps the result in a BitmapData. Texts are read from disk on each call. Failures are logged
 * and come back as empty results, not as exceptions.
 */
#include "engine/startup/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/startup/Lib.h"

namespace tarvex {

namespace {
constexpr const char* kListFile = "manifest";

struct Library {
    bool initialized = false;
    std::vector<std::string> paths;
    std::unordered_set<std::string> known;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> cache;
    ImageLoader* loader = nullptr;
};

Library& lib() {
    static Library l;
    return l;
}

void missing(const std::string& what, const std::string& path) {
    Log::warn("Assets: there is no " + what + " asset \"" + path + "\"");
}

// A listed asset whose file exists; every other path is logged as missing.
bool available(const std::string& what, const std::string& path) {
    Library& l = lib();
    std::error_code ec;
    if (!l.known.count(path) || !std::filesystem::is_regular_file(path, ec)) {
        missing(what, path);
        return false;
    }
    return true;
}

// A loader set by useImageLoader wins over the platform's. The result is null when there is
// neither, which getBitmapData reports as an unreadable image.
ImageLoader* imageLoader() {
    Library& l = lib();
    if (l.loader) return l.loader;
    return Lib::hasPlatform() ? Lib::platform().images() : nullptr;
}
}  // namespace

void Assets::initialize() {
    Library& l = lib();
    if (l.initialized) return;
    // Set before the file is opened, so a missing list is not tried again until reset().
    l.initialized = true;
    std::ifstream in(kListFile);
    if (!in) {
        std::error_code ec;
        Log::error(std::string("Assets: no asset list \"") + kListFile + "\" in " +
                   std::filesystem::current_path(ec).string() + "; every asset is missing");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Trailing blanks are already gone but leading ones stay: "a.png \r" becomes "a.png",
        // while " #x" counts as a path because its first character is a space.
        if (line.empty() || line[0] == '#') continue;
        // A repeated line is dropped, so paths keeps the order of first appearance without
        // duplicates.
        if (l.known.insert(line).second) l.paths.push_back(line);
    }
}

bool Assets::initialized() { return lib().initialized; }

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& path, bool useCache) {
    Library& l = lib();
    if (useCache) {
        // A hit skips the list and disk checks, so a cached picture is still given after its file
        // has gone.
        auto it = l.cache.find(path);
        if (it != l.cache.end()) return it->second;
    }
    if (!available("image", path)) return nullptr;
    ImageLoader* loader = imageLoader();
    std::shared_ptr<Image> img = loader ? loader->loadImage(path) : nullptr;
    if (!img) {
        missing("readable image", path);
        return nullptr;
    }
    auto bmp = std::make_shared<BitmapData>();
    bmp->image = std::move(img);
    bmp->width = bmp->image->width;
    bmp->height = bmp->image->height;
    // Failures are not cached: a later call tries the file again and logs again.
    if (useCache) l.cache[path] = bmp;
    return bmp;
}

std::optional<std::string> Assets::getText(const std::string& path) {
    if (!available("text", path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        missing("readable text", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Looks at the list alone; a listed path whose file is gone still counts as existing here.
bool Assets::exists(const std::string& path) { return lib().known.count(path) > 0; }

const std::vector<std::string>& Assets::list() { return lib().paths; }

void Assets::useImageLoader(ImageLoader* loader) { lib().loader = loader; }

void Assets::reset() { lib() = Library{}; }

}  // namespace tarvex
