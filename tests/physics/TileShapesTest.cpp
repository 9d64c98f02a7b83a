// Merging solid tiles into boxes: every solid tile covered exactly once, nothing
// else covered, and few boxes.

#include "engine/physics/TileShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tarvex::mergeSolidTiles;
using tarvex::TileLayerDef;
using tarvex::TileRect;
using tarvex::TilesetDef;

namespace {

// Tiles 0 and 1 are solid, tile 2 is only drawn.
TilesetDef tileset() {
    TilesetDef t;
    t.tileCount = 3;
    t.solid = {true, true, false};
    return t;
}

// One text row per tile row: '#' tile 0, '%' tile 2 (not solid), '?' tile 7 (not in
// the set), '.' no tile.
TileLayerDef grid(const std::vector<std::string>& rows) {
    TileLayerDef l;
    l.rows = static_cast<int>(rows.size());
    l.columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& r : rows)
        for (char c : r) l.cells.push_back(c == '#' ? 0 : c == '%' ? 2 : c == '?' ? 7 : -1);
    return l;
}

struct MergeCase {
    const char* name;
    std::vector<std::string> rows;
    size_t boxes;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> arena() {
    std::vector<std::string> rows(18, "#" + std::string(24, '.') + "#");
    rows.front() = rows.back() = std::string(26, '#');
    return rows;
}

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, CoversEverySolidTileOnceWithFewBoxes) {
    const MergeCase& c = GetParam();
    TilesetDef set = tileset();
    TileLayerDef layer = grid(c.rows);
    std::vector<TileRect> rects = mergeSolidTiles(layer, set);
    EXPECT_EQ(rects.size(), c.boxes);
    std::vector<int> covered(layer.cells.size(), 0);
    for (const TileRect& r : rects) {
        ASSERT_GE(r.cols, 1);
        ASSERT_GE(r.rows, 1);
        ASSERT_LE(r.col + r.cols, layer.columns);
        ASSERT_LE(r.row + r.rows, layer.rows);
        for (int y = r.row; y < r.row + r.rows; ++y)
            for (int x = r.col; x < r.col + r.cols; ++x) ++covered[static_cast<size_t>(y * layer.columns + x)];
    }
    for (int y = 0; y < layer.rows; ++y)
        for (int x = 0; x < layer.columns; ++x)
            EXPECT_EQ(covered[static_cast<size_t>(y * layer.columns + x)], tarvex::isSolidTile(layer, set, x, y) ? 1 : 0)
                << "tile " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, MergeTest,
    ::testing::Values(MergeCase{"Row", {"######"}, 1},
                      MergeCase{"Block", {"###", "###", "###"}, 1},
                      MergeCase{"Gap", {"##.##"}, 2},
                      MergeCase{"Diagonal", {"#.", ".#"}, 2},
                      MergeCase{"LShape", {"#..", "#..", "###"}, 2},
                      // the walkable top row stays one box although the row below is shorter
                      MergeCase{"FloorOverLedge", {"......", "######", "##...#"}, 3},
                      MergeCase{"DrawnOnlyAndUnknownTiles", {"#%#?#"}, 3},
                      MergeCase{"Empty", {"...", "%%%"}, 0},
                      MergeCase{"Arena", arena(), 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MergeTest, LayerWithoutItsCellsGivesNoBoxes) {
    TileLayerDef l;
    l.columns = 4;
    l.rows = 2;
    l.cells = {0, 0, 0};  // short: a broken layer is ignored, not read past its end
    EXPECT_TRUE(mergeSolidTiles(l, tileset()).empty());
}

}  // namespace
