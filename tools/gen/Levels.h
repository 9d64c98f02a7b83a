#pragma once
// What the level previews draw: each level's scene as the game loads it from the
// data folder (its tile grid, the planks placed in it, its backdrop and tileset),
// read with the game's own data reader.

#include <map>
#include <string>
#include <vector>

#include "Looks.h"
#include "Resources.h"

namespace tarvex::gen {

struct LevelMap {
    int scene = 0;
    int width = 832, height = 576;  // scene pixels
    Theme backdrop = Theme::Waterfall;  // from the scene's first background
    int backdropHue = 0;
    Theme tiles = Theme::Waterfall;  // from the scene's tileset
    int tilesHue = 0;
    int tileWidth = 32, tileHeight = 32;
    TileLayerDef grid;        // no columns: a scene without tiles
    std::vector<bool> solid;  // per tile index of the tileset
    struct Plank {
        int x, y, w, h;
    };
    std::vector<Plank> planks;  // placed actors whose type is a plank, at their default animation's size
};

struct LevelMaps {
    std::map<int, LevelMap> byLevel;  // level 1.. -> its map
    std::vector<std::string> files;   // every data file read for them
};

// The level (1 .. the game's level count) that animation `index` of a level picture
// shows, or 0 for a spare animation that stays blank.
int levelShown(const AnimationDef& animation, int index);

// Reads the scenes of the levels that the level pictures of `set` show, from the
// game data in `folder` (game.xml, scenes.xml, behaviors.xml, resources.xml and
// scene-N.xml / scene-N.scn). Nothing is read when no picture shows a level.
// Throws std::runtime_error naming the file (and line) at fault.
LevelMaps readLevelMaps(const std::string& folder, const ResourceSet& set);

}  // namespace tarvex::gen
