/*
 * Covers a layer's solid tiles with boxes in one row-by-row scan: isSolidTile answers for a single
 * tile, and mergeSolidTiles keeps a byte per tile so that a tile put into one box is not offered
 * to the next.
 */
#include "engine/physics/TileShapes.h"

namespace tarvex {

bool isSolidTile(const TileLayerDef& layer, const TilesetDef& tileset, int col, int row) {
    int index = layer.at(col, row);
    return index >= 0 && static_cast<size_t>(index) < tileset.solid.size() && tileset.solid[static_cast<size_t>(index)];
}

std::vector<TileRect> mergeSolidTiles(const TileLayerDef& layer, const TilesetDef& tileset) {
    std::vector<TileRect> rects;
    const int cols = layer.columns, rows = layer.rows;
    // A layer without area, or with fewer cells than its size calls for, gives no boxes.
    if (cols <= 0 || rows <= 0 || layer.cells.size() < static_cast<size_t>(cols) * static_cast<size_t>(rows))
        return rects;
    std::vector<char> taken(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    auto free = [&](int c, int r) {
        return !taken[static_cast<size_t>(r) * cols + c] && isSolidTile(layer, tileset, c, r);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!free(c, r)) continue;
            int w = 1;
            while (c + w < cols && free(c + w, r)) ++w;
            int h = 1;
            // With solid runs of 3, 3 and 2 tiles under one another from the same column, h stops
            // at 2 and the third row waits for a later box.
            for (; r + h < rows; ++h) {
                bool whole = true;
                for (int k = 0; k < w && whole; ++k) whole = free(c + k, r + h);
                if (!whole) break;
            }
            for (int y = r; y < r + h; ++y)
                for (int x = c; x < c + w; ++x) taken[static_cast<size_t>(y) * cols + x] = 1;
            rects.push_back({c, r, w, h});
        }
    }
    return rects;
}

}  // namespace tarvex
