#pragma once
// AssetLoader: how the engine meets the game registry while it loads the game
// data. The registry fills the preload map and the scene table; the engine calls
// the two operations in this order, through this view only.

#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Value.h"

namespace tarvex {

// Key ("1-0.png", "12.fnt") to a picture, a text, or nothing for a file that could not be read.
using ResourceMap = std::unordered_map<std::string, Value>;
// Scene id to scene name.
using SceneMap = std::map<int, std::string>;

class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    virtual void loadResources(ResourceMap& resources) = 0;
    virtual void loadScenes(SceneMap& scenes) = 0;
};

}  // namespace tarvex
