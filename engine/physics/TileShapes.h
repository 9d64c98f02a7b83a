#pragma once
// Solid tiles of a tile layer merged into few rectangles, so the terrain is a
// handful of boxes instead of one per tile.

#include <vector>

#include "engine/core/GameData.h"

namespace tarvex {

// A rectangle of whole tiles: column, row, and size in tiles.
struct TileRect {
    int col = 0, row = 0, cols = 0, rows = 0;
    bool operator==(const TileRect&) const = default;
};

// Whether the tile at (col, row) of `layer` is solid in `tileset`: a tile index of the
// set whose solid flag is on. No tile, or an index the set does not know, is not solid.
bool isSolidTile(const TileLayerDef& layer, const TilesetDef& tileset, int col, int row);

// Covers every solid tile exactly once. Greedy: from the top-left, each rectangle takes
// the longest run of free solid tiles in its row, then grows down while the whole run
// below is solid and free. A walkable top surface is so never split into several boxes
// unless something stands on it.
std::vector<TileRect> mergeSolidTiles(const TileLayerDef& layer, const TilesetDef& tileset);

}  // namespace tarvex
