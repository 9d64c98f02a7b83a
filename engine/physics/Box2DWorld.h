#pragma once
// Box2DWorld: one scene's physics.
//
// Bodies: an actor whose type has a body gets one Box2D body, centred on the
// actor's frame box, with at most one fixture: the collision shape of its current
// animation (an animation without a shape leaves the body without a fixture, so it
// touches nothing). Solid tiles of the scene's tile layers are merged into boxes on
// one static body of the group Terrain (1).
//
// The actor holds the truth. Before each step the world applies what the actor
// changed since the last one (Actor::Physics::dirty: position, velocity, angle,
// angular velocity, gravity, shape, continuous collision) and its pending impulse;
// after the step it writes position, velocity and angle back to every body that can
// move.
//
// Filtering: only the group pairs the game data lists touch. A solid pair blocks;
// a pair that is not solid, or a sensor, only touches (the contact is disabled
// before the solver sees it).
//
// Contacts: after each step the world tests every candidate pair at the bodies'
// final positions and reports each touching pair once (the sides ORed over all its
// manifolds), and each actor's touches of the tiles together as one contact. The
// normal component of a velocity that a solid contact stopped is snapped to exactly
// 0, so a body that rests on the ground, or is held by a wall, reads 0.
//
// Box2D is never handed a number it cannot hold (not finite, or too large for its
// floats): a position, velocity, angle or angular velocity a script gives an actor
// is then ignored, the actor keeping its last one (an actor created with one gets
// 0 there), an impulse is dropped, and a shape or frame size gives no fixture. Each
// is logged once per actor type and quantity in a scene.
//
// Nothing here changes the world inside a Box2D callback, and the engine only adds
// or removes actors between steps.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Devices.h"
#include "engine/physics/Box2DPhysics.h"

namespace tarvex {

class Box2DWorld final : public PhysicsWorld {
public:
    Box2DWorld(const GameDef& game, const SceneDef& scene);
    ~Box2DWorld() override;
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    void addActor(Actor& actor) override;
    void removeActor(Actor& actor) override;
    void step(double seconds, std::vector<Contact>& contacts) override;
    void outlines(std::vector<ShapeOutline>& out) const override;

    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // What tests and tools read.
    std::size_t bodyCount() const { return active_.size(); }
    std::size_t tileShapeCount() const { return tileShapes_; }
    // The actor's Box2D body; nothing when it has none.
    static b2Body* bodyOf(const Actor& actor);

private:
    struct Body;
    enum Rule : std::uint8_t { Never = 0, TouchOnly = 1, Solid = 2 };

    class Filter : public b2ContactFilter {
    public:
        explicit Filter(const Box2DWorld& w) : world(w) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
        const Box2DWorld& world;
    };
    class Listener : public b2ContactListener {
    public:
        explicit Listener(const Box2DWorld& w) : world(w) {}
        void BeginContact(b2Contact* contact) override;
        void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
        const Box2DWorld& world;
    };

    Rule rule(int groupA, int groupB) const {
        if (groupA < 0 || groupB < 0) return Never;
        return static_cast<Rule>(rules_[static_cast<std::size_t>(groupA) * groupCount_ + groupB]);
    }
    int groupIndex(int groupId) const;
    // The record a fixture belongs to (every fixture of this world carries one).
    static Body* recordOf(b2Fixture* fixture);
    void buildTiles(const GameDef& game, const SceneDef& scene);
    void applyActorChanges(Body& body);
    bool rebuildShape(Body& body);
    b2Fixture* createFixture(Body& body, const ShapeDef& shape, double frameWidth, double frameHeight);
    void collectContacts(std::vector<Contact>& contacts);
    void snapStoppedVelocities();
    void writeBack();

    b2World world_;
    Filter filter_;
    Listener listener_;
    std::unordered_map<int, int> groupIndex_;  // group id -> row of rules_
    std::size_t groupCount_ = 0;
    std::vector<std::uint8_t> rules_;          // groupCount_ x groupCount_ of Rule
    std::unique_ptr<Body> tiles_;
    std::size_t tileShapes_ = 0;
    std::vector<std::unique_ptr<Body>> bodies_;  // every record made; reused after removal
    std::vector<Body*> free_;
    std::vector<Body*> active_;
    std::uint32_t stamp_ = 0;  // this step's number, marks per-body scratch as current
};

}  // namespace tarvex
