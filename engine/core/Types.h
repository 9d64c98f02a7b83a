#pragma once
// Small engine types the game code names: actor types, groups, scenes, regions,
// layers, pictures, tint filters, tween easings, collision records, mouse-over
// states, transitions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameData.h"

namespace tarvex {

class Actor;

// The id of an actor type; the engine's key for a group in collision listeners is
// its id plus this offset.
constexpr int GROUP_KEY_OFFSET = 1000000;

class ActorType {
public:
    ActorType(const ActorTypeDef& def, const SpriteDef* sprite) : def_(&def), sprite_(sprite) {}
    int ID() const { return def_->id; }
    const std::string& getName() const { return def_->name; }
    const ActorTypeDef& def() const { return *def_; }
    const SpriteDef* sprite() const { return sprite_; }

private:
    const ActorTypeDef* def_;
    const SpriteDef* sprite_;
};

class Group {
public:
    Group(int id, std::string name) : ID(id), name(std::move(name)) {}
    const int ID;
    const std::string name;
    // Members of the current scene in creation order; entries may be dead or
    // recycled until the end of the step, so callers skip those.
    std::vector<Actor*> list;
};

// A scene of the game model's scene table.
class Scene {
public:
    Scene(int id, std::string name) : id_(id), name_(std::move(name)) {}
    int getID() const { return id_; }
    const std::string& getName() const { return name_; }

private:
    int id_;
    std::string name_;
};

struct Region {
    int id = 0;
    std::string name;
    double x = 0, y = 0, width = 0, height = 0;
    double getX() const { return x; }
    double getY() const { return y; }
    double getWidth() const { return width; }
    double getHeight() const { return height; }
    bool contains(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

// A decoded picture as the platform holds it. The headless platform keeps only
// the size; the SDL platform keeps a surface or texture behind `native`.
struct Image {
    int width = 0, height = 0;
    std::shared_ptr<void> native;
};

// A picture: an image, or a rectangle of one (a frame of an animation strip).
struct BitmapData {
    std::shared_ptr<Image> image;
    int x = 0, y = 0, width = 0, height = 0;
    bool flipX = false;
};
using Bitmap = BitmapData;

// Pixels move toward `colour` by `amount` (0..1); alpha is kept.
struct TintFilter {
    std::uint32_t colour = 0;
    double amount = 0;
};

using Easing = double (*)(double t);
struct Linear {
    static double easeNone(double t) { return t; }
};
struct Expo {
    static double easeIn(double t);
    static double easeOut(double t);
};

// One collision event, seen from `thisActor`. `otherActor` is nothing for a tile.
struct Collision {
    Actor* thisActor = nullptr;
    Actor* otherActor = nullptr;
    bool thisFromLeft = false;
    bool thisFromRight = false;
    bool thisFromTop = false;
    bool thisFromBottom = false;
    bool thisCollidedWithTile = false;
    bool otherCollidedWithTile = false;
};

struct KeyEvent {
    int keyCode = 0;
};

// What the mouse did over an actor in a step, as the actor's mouse-over listeners
// hear it every step.
enum class MouseState : int {
    Exited = -1,   // the pointer left the actor
    Outside = 0,   // the pointer is elsewhere, as it was before
    Entered = 1,   // the pointer came over the actor (whatever the button did)
    Over = 2,      // over the actor, the button up
    Pressed = 3,   // over the actor, the button went down
    Held = 4,      // over the actor, the button held down
    Released = 5,  // over the actor, the button came up
};

// A scene transition: a fade to or from a colour, or a crossfade from a picture of the old scene.
struct Transition {
    enum class Kind { FadeOut, FadeIn, Crossfade };
    Kind kind = Kind::FadeOut;
    double seconds = 0;
    std::uint32_t colour = 0x000000;
};

// A sound of the game data, addressed by number.
class Sound {
public:
    explicit Sound(const SoundDef& def) : def_(&def) {}
    int ID() const { return def_->id; }
    const SoundDef& def() const { return *def_; }

private:
    const SoundDef* def_;
};

}  // namespace tarvex
