#pragma once
// What the engine core needs from the layers beside it, as interfaces: pictures
// from files, the audio device, the saved record, the physics world. The
// platform back ends (headless, SDL) and engine/physics implement them.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameData.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"

namespace tarvex {

class Actor;

class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // The picture at `path`, or nothing when it is missing or unreadable.
    virtual std::shared_ptr<Image> loadImage(const std::string& path) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts `sound` on `channel` (replacing what plays there) at `volume` 0..1.
    virtual void play(const SoundDef& sound, int channel, bool loop, double volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
};

// Where saved records live. The record is every game attribute that is a number
// or a boolean.
class SaveStore {
public:
    virtual ~SaveStore() = default;
    // Replaces the whole record `name`; false with `error` set when it could not be written.
    virtual bool save(const std::string& name, const std::vector<std::pair<std::string, Value>>& entries,
                      std::string& error) = 0;
    // The record's entries; an empty map when there is none; nothing with `error`
    // set when a record exists but cannot be read. Entries that could not be read
    // are left out of the map, with `error` saying which.
    virtual std::optional<std::map<std::string, Value>> load(const std::string& name, std::string& error) = 0;
};

// A contact between two bodies, or between a body and the tiles (b is nothing),
// found by the physics step: one per pair per step, whatever the number of contact
// points. The sides are a's: aFromBottom means the contact is on a's bottom side.
struct Contact {
    Actor* a = nullptr;
    Actor* b = nullptr;
    bool aFromLeft = false, aFromRight = false, aFromTop = false, aFromBottom = false;
};

// One physics world per scene. The actor holds its position, velocity and the
// changes made since the last step (see Actor::Physics); the world applies those
// changes before it steps and writes the results back after.
// A physics shape as the debug drawing shows it: its outline in scene pixels.
struct ShapeOutline {
    std::vector<std::pair<double, double>> points;
    bool closed = true;   // false: an edge or a chain, not a closed shape
    bool moving = false;  // on a body that moves
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    // Every shape's outline, for the debug drawing; a world may have none to give.
    virtual void outlines(std::vector<ShapeOutline>& out) const { out.clear(); }
    virtual void addActor(Actor& actor) = 0;
    virtual void removeActor(Actor& actor) = 0;
    // Advances the world by `seconds`, then fills `contacts` with every pair of
    // bodies (or body and tiles) that touch after the step, once per pair.
    virtual void step(double seconds, std::vector<Contact>& contacts) = 0;
};

class PhysicsFactory {
public:
    virtual ~PhysicsFactory() = default;
    virtual std::unique_ptr<PhysicsWorld> createWorld(const GameDef& game, const SceneDef& scene) = 0;
};

}  // namespace tarvex
