#pragma once
// Reads the parts of assets/data/resources.xml that say which pictures, fonts
// and sounds exist and how big they are.

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/GameData.h"

namespace tarvex::gen {

struct ResourceSet {
    std::map<int, SpriteDef> sprites;
    std::map<int, BackgroundDef> backgrounds;
    std::map<int, TilesetDef> tilesets;
    std::map<int, FontDef> fonts;
    std::map<int, SoundDef> sounds;
    std::map<int, std::string> actorTypeNames;  // by type id, for messages
};

// Thrown for a file that cannot be read or does not describe resources; the
// message names the file and, where it can, the line.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ResourceSet readResources(const std::string& path);

}  // namespace tarvex::gen
