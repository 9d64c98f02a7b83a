#pragma once
// Assets: the start-up layer's asset library. It knows the assets that the asset
// list "manifest" (in the working directory, that is beside the program) names,
// one path per line relative to the program's folder. A path that the list does
// not name, or whose file is gone or unreadable, is a missing asset: the library
// logs it and gives nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Devices.h"
#include "engine/core/Types.h"

namespace tarvex {

class Assets {
public:
    // Reads the asset list once; later calls do nothing. A missing list is
    // logged and leaves the library empty.
    static void initialize();
    static bool initialized();

    // The picture at `path`, or nothing. With `useCache` the library keeps the
    // picture and gives the same one again.
    static std::shared_ptr<BitmapData> getBitmapData(const std::string& path, bool useCache = true);
    // The whole text of the file at `path`, or nothing.
    static std::optional<std::string> getText(const std::string& path);
    // Whether the asset list names `path`.
    static bool exists(const std::string& path);
    static const std::vector<std::string>& list();

    // Where pictures are decoded; by default the platform's image loader.
    static void useImageLoader(ImageLoader* loader);
    // Forgets the list, the cache and the loader (a fresh start, for tests).
    static void reset();
};

}  // namespace tarvex
