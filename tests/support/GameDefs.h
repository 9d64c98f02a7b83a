#pragma once
// Game data built in a test or a benchmark: animations (with a body shape for the
// physics), the shapes, and an arena to fill with tiles.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameData.h"

namespace tarvex::testsupport {

// How many frames an animation has, and how long each is shown.
struct Frames {
    int count = 1;
    int ms = 100;
};

// An animation (its id is its name) of frames of w x h pixels whose body has
// `shape` (none: the body touches nothing in this animation).
inline AnimationDef anim(const std::string& name, int w, int h, std::optional<ShapeDef> shape = std::nullopt,
                         Frames frames = {}) {
    AnimationDef a;
    a.id = name;
    a.name = name;
    a.frameCount = frames.count;
    a.width = w;
    a.height = h;
    a.durationsMs = {frames.ms};
    a.shape = shape;
    return a;
}

// A box at (x, y) in the frame.
inline ShapeDef box(double x, double y, double w, double h) {
    ShapeDef s;
    s.kind = ShapeDef::Kind::Box;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    return s;
}

// A circle of radius r whose bounding square starts at (x, y) in the frame.
inline ShapeDef circle(double x, double y, double r) {
    ShapeDef s;
    s.kind = ShapeDef::Kind::Circle;
    s.x = x;
    s.y = y;
    s.radius = r;
    return s;
}

// The scene "Arena": gravity 40, one layer "Front" (id 0), and on it a tile map of
// 26 x 18 cells with no tile yet.
inline std::shared_ptr<SceneDef> emptyArena() {
    auto s = std::make_shared<SceneDef>();
    s->name = "Arena";
    s->gravityY = 40;
    s->layers = {LayerDef{0, "Front", {}}};
    TileLayerDef t;
    t.columns = 26;
    t.rows = 18;
    t.cells.assign(26 * 18, -1);
    s->tileLayers = {t};
    return s;
}

// Puts tile `tile` of the tileset at (col, row) of the scene's first tile map.
inline void setTile(SceneDef& scene, int col, int row, int tile = 0) {
    TileLayerDef& t = scene.tileLayers.front();
    t.cells[static_cast<std::size_t>(row * t.columns + col)] = tile;
}

}  // namespace tarvex::testsupport
