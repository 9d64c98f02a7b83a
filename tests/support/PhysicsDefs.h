#pragma once
// Bodies for game data built in a test or a benchmark of the physics: one-frame
// animations with a body shape, and the shapes.

#include <optional>
#include <string>

#include "engine/core/GameData.h"

namespace tarvex::testsupport {

// One frame of w x h pixels, shown 100 ms, whose body has `shape` (none: the body
// touches nothing in this animation).
inline AnimationDef anim(const std::string& name, int w, int h, std::optional<ShapeDef> shape) {
    AnimationDef a;
    a.id = name;
    a.name = name;
    a.width = w;
    a.height = h;
    a.durationsMs = {100};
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

}  // namespace tarvex::testsupport
