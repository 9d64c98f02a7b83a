// The Box2D world driven through the real engine: bodies from actor-type data,
// tiles, group filtering, collision events as listeners receive them, and the
// velocities scripts test for exactly 0.
//
// The arena is 26 x 18 tiles of 32 pixels: a floor on row 17 (y 544), a wall on
// column 2 (x 64..96) and one on column 20 (x 640..672), both on rows 14..16, and a
// tile that is only drawn at column 10, row 16. Gravity is 40 m/s^2 downwards.

#include "engine/physics/Box2DPhysics.h"
#include "engine/physics/Box2DWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "tests/support/LogCapture.h"
#include "tests/support/GameDefs.h"

namespace tarvex {
namespace {

// Owns the listeners the tests add.
class PhysicsProbe : public SceneScript {};
// The arena's behaviour entry names this class as "scripts.PhysicsProbe", so a rename here has to
// be matched there, or start() finds no probe.
TARVEX_REGISTER_SCRIPT(PhysicsProbe);

namespace group {
constexpr int Terrain = 1, Crates = 2, Zones = 3, Ghosts = 4, Shots = 5, Planks = 6;
}
namespace type {
constexpr int Crate = 10, HeavyCrate = 11, Zone = 12, Ghost = 13, Shot = 14, Plank = 15, Slab = 16, Pellet = 17,
              Lift = 18, Wheel = 19;
}

// Tile edges in pixels: row 17 starts at 17 * 32 = 544, column 20 at 640, and column 2 ends at 3 *
// 32 = 96.
constexpr double kFloorY = 544;
constexpr double kRightWallX = 640;
constexpr double kLeftWallX = 96;  // right face of the left wall

using testsupport::anim;
using testsupport::box;
using testsupport::circle;

// Game data built in memory in place of files. Both members are public so that a test can change
// types, animations or the scene, which has to happen before the engine is built from them.
class MemoryData : public GameDataSource {
public:
    MemoryData() {
        // In each collision entry the last value says whether the two groups push each other. With
        // false, as for Shots and Crates, they still report contact but pass through. A pair that
        // is not listed gets neither, so Planks, for instance, do not meet Terrain.
        def.groups = {{group::Terrain, "Terrain"}, {group::Crates, "Crates"}, {group::Zones, "Zones"},
                      {group::Ghosts, "Ghosts"},   {group::Shots, "Shots"},   {group::Planks, "Planks"}};
        // Ghosts are in no pair: they touch nothing. Zones are sensors: they touch but never push.
        def.collisions = {{group::Crates, group::Terrain, true}, {group::Crates, group::Crates, true},
                          {group::Crates, group::Zones, true},   {group::Crates, group::Planks, true},
                          {group::Shots, group::Crates, false},  {group::Shots, group::Terrain, true}};
        // Tiles 0 and 1 are solid and tile 2 is only drawn; arena() builds the floor from 0, the
        // walls from 1 and its decoy from 2.
        TilesetDef tiles;
        tiles.id = 0;
        tiles.tileCount = 3;
        tiles.solid = {true, true, false};
        def.tilesets[0] = tiles;

        // One sprite serves every actor type. Each shape is given in pixels from the frame's
        // top-left corner, and "None" and "Open" have no shape at all, so switching to them takes
        // a body's shape away.
        SpriteDef sprite;
        sprite.id = 1;
        sprite.animations = {anim("Box", 32, 32, box(0, 0, 32, 32)),
                             anim("Small", 16, 16, box(0, 0, 16, 16)),
                             anim("Inset", 32, 32, box(4, 0, 24, 24)),
                             anim("Ball", 16, 16, circle(0, 0, 8)),
                             anim("None", 32, 32, std::nullopt),
                             anim("Plank", 96, 8, box(0, 0, 96, 8)),
                             anim("Open", 96, 8, std::nullopt),
                             anim("Pellet", 4, 4, box(0, 0, 4, 4)),
                             anim("Slab", 4, 64, box(0, 0, 4, 64))};
        def.sprites[1] = sprite;

        // Builds one actor type. `tune` runs after the kind is set and before the type is copied
        // into the map, so it can override any body setting.
        auto add = [&](int id, int groupId, const char* animation, BodyDef::Kind kind, auto&& tune) {
            ActorTypeDef t;
            t.id = id;
            t.name = "Type " + std::to_string(id);
            t.spriteId = 1;
            t.groupId = groupId;
            t.defaultAnimation = animation;
            t.body.kind = kind;
            tune(t.body);
            def.actorTypes[id] = t;
        };
        auto plain = [](BodyDef&) {};
        add(type::Crate, group::Crates, "Box", BodyDef::Kind::Dynamic, plain);
        add(type::HeavyCrate, group::Crates, "Box", BodyDef::Kind::Dynamic, [](BodyDef& b) { b.density = 2; });
        add(type::Zone, group::Zones, "Box", BodyDef::Kind::Static, [](BodyDef& b) { b.sensor = true; });
        add(type::Ghost, group::Ghosts, "Box", BodyDef::Kind::Dynamic, plain);
        add(type::Shot, group::Shots, "Small", BodyDef::Kind::Dynamic, [](BodyDef& b) { b.gravity = false; });
        add(type::Plank, group::Planks, "Plank", BodyDef::Kind::Static, plain);
        // Dynamic on purpose: Box2D sweeps fast bodies against static ones by default, so a static
        // slab would stop the pellet in both tunnel cases. At 0.4 x 6.4 m and density 50 it weighs
        // 128 kg against the pellet's 0.16 kg, so a hit barely moves it.
        add(type::Slab, group::Planks, "Slab", BodyDef::Kind::Dynamic, [](BodyDef& b) {
            b.gravity = false;
            b.density = 50;
        });
        add(type::Pellet, group::Crates, "Pellet", BodyDef::Kind::Dynamic, [](BodyDef& b) { b.gravity = false; });
        add(type::Lift, group::Planks, "Plank", BodyDef::Kind::Kinematic, plain);
        // Free rotation is what lets the tests of angle and angular velocity see this type turn.
        add(type::Wheel, group::Crates, "Ball", BodyDef::Kind::Dynamic, [](BodyDef& b) { b.fixedRotation = false; });
    }

    const GameDef& game() const override { return def; }
    // Serves the one scene that start() has put in place and throws for any other id. The engine
    // gets the same object, not a copy.
    std::shared_ptr<const SceneDef> loadScene(int id) override {
        if (!scene || scene->id != id) throw std::runtime_error("no scene " + std::to_string(id));
        return scene;
    }

    GameDef def;
    std::shared_ptr<SceneDef> scene;
};

// Builds a fresh scene for each start, so what one test changes in it never reaches another. The
// walls stop at row 16 and stand on the floor row.
std::shared_ptr<SceneDef> arena() {
    auto s = testsupport::emptyArena();
    s->id = 0;
    auto set = [&](int col, int row, int tile) { testsupport::setTile(*s, col, row, tile); };
    for (int c = 0; c < 26; ++c) set(c, 17, 0);
    for (int r = 14; r <= 16; ++r) {
        set(2, r, 1);
        set(20, r, 1);
    }
    set(10, 16, 2);  // drawn only
    // start() looks the probe up by the name "Probe"; without this entry there would be no script
    // to own the listeners.
    s->behaviours = {BehaviourDef{"Probe", "scripts.PhysicsProbe", true, {}}};
    return s;
}

// An actor to put into the scene, by the top-left corner of its frame. An empty animation leaves
// the type's default one in use.
struct Placed {
    int typeId;
    double x, y;
    std::string animation = "";
};

// A collision event copied as it was delivered, with the step it came in, so that it can be
// examined after the step is over.
struct Seen {
    std::uint64_t step;
    Collision event;
};

// Fixture for all the tests here: start() builds the arena and the engine, watch() records an
// actor's events, steps() moves time on by 10 ms each, and at() picks the events of one step out
// of the record.
class PhysicsTest : public ::testing::Test {
protected:
    // The probe's listeners hold references into `watched_`, which is declared after `engine` and
    // would be destroyed before it. Dropping the engine here ends the listeners while their
    // targets still exist, and keeps its last log lines in `log`.
    void TearDown() override { engine.reset(); }

    // Starts the arena with these actors; scene actor ids are their indices.
    void start(const std::vector<Placed>& actors, const std::function<void(SceneDef&)>& tuneScene = nullptr) {
        // The scene has to be complete before the engine is made. `tuneScene` sees it while its
        // actor list is still empty, and may change the game data too, since nothing has been read
        // from it yet.
        data.scene = arena();
        if (tuneScene) tuneScene(*data.scene);
        int id = 0;
        for (const auto& p : actors) {
            SceneActorDef a;
            // Ids count up from 0 in the order of the list, which is why actor(0) is the first one
            // placed. That order matters as well where a test depends on whose turn comes first.
            a.sceneActorId = id++;
            a.typeId = p.typeId;
            a.x = p.x;
            a.y = p.y;
            a.animation = p.animation;
            data.scene->actors.push_back(a);
        }
        EngineDevices devices;
        devices.physics = &factory;
        // In a second start() within one test the new engine is built before the old one is
        // destroyed, and Actor pointers from the first run must not be used afterwards.
        engine = std::make_unique<Engine>(data, devices);
        engine->start(0);
        probe = engine->sceneBehaviour("Probe");
        ASSERT_NE(probe, nullptr);
        ASSERT_NE(engine->physicsWorld(), nullptr);
    }

    Actor* actor(int id) { return engine->sceneActor(id); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    // Listeners stamp their events with this count during a step, and tests read it again after
    // the step. Both must give the same number, or at(seen, now()) would find nothing.
    std::uint64_t now() const { return engine->stepCount(); }

    // Every collision event `a`'s own listeners receive from now on.
    std::vector<Seen>& watch(Actor* a) {
        // References to the elements of a std::map stay valid when others are added, so both the
        // listener and the caller can hold on to this one. Watch an actor once only: a second call
        // would add another listener and record each event twice.
        auto& seen = watched_[a];
        probe->addCollisionListener(a, [this, &seen](const Collision& e) { seen.push_back({now(), e}); });
        return seen;
    }
    // The events of one step.
    static std::vector<Collision> at(const std::vector<Seen>& seen, std::uint64_t step) {
        std::vector<Collision> out;
        for (const auto& s : seen)
            if (s.step == step) out.push_back(s.event);
        return out;
    }
    // Steps until the next event in `seen`, at most `limit` steps; the step it came in, or 0.
    std::uint64_t stepUntilEvent(const std::vector<Seen>& seen, int limit) {
        // Compares the size of the record around each step, so events that were there before the
        // call do not count.
        for (int i = 0; i < limit; ++i) {
            size_t before = seen.size();
            engine->step();
            if (seen.size() > before) return now();
        }
        return 0;
    }

    MemoryData data;
    Box2DPhysicsFactory factory;
    std::unique_ptr<Engine> engine;
    Script* probe = nullptr;
    std::vector<std::string> log;  // what the engine logged, kept off the test output

private:
    // Declared after `log`, so the capture is gone before the vector it writes to.
    testsupport::LogCapture logCapture_{log};
    std::map<Actor*, std::vector<Seen>> watched_;
};

// --- resting and walls ----------------------------------------------------------------------

TEST_F(PhysicsTest, BoxFallsOnTheFloorAndStandsReportingEveryStep) {
    start({{type::Crate, 300, 400}});
    Actor* crate = actor(0);
    auto& seen = watch(crate);

    // The crate falls 400 to 512, that is 112 px. After n steps it has fallen 0.02 * n * (n + 1)
    // px, which reaches 112 at about step 75, well between the lower bound of 50 and the limit of
    // 200.
    std::uint64_t landed = stepUntilEvent(seen, 200);
    ASSERT_GT(landed, 50u) << "the crate touched the floor too early, or never";
    EXPECT_TRUE(seen.front().event.thisFromBottom);

    // From the landing step on: stopped, and reported in every step.
    EXPECT_EQ(crate->getYVelocity(), 0.0);
    for (int i = 0; i < 200; ++i) {
        steps(1);
        auto events = at(seen, now());
        // Exactly one event per step: none would mean that resting contact is not reported, two
        // that the same contact is delivered twice.
        ASSERT_EQ(events.size(), 1u) << "step " << now();
        const Collision& e = events[0];
        EXPECT_EQ(e.thisActor, crate);
        EXPECT_EQ(e.otherActor, nullptr);
        EXPECT_TRUE(e.thisCollidedWithTile);
        EXPECT_TRUE(e.thisFromBottom);
        EXPECT_FALSE(e.thisFromTop || e.thisFromLeft || e.thisFromRight);
        // Compared with 0 exactly, not nearly, since scripts test for exactly 0 to tell that an
        // actor stands.
        ASSERT_EQ(crate->getYVelocity(), 0.0) << "step " << now();
        ASSERT_EQ(crate->getXVelocity(), 0.0);
    }
    // On the floor, not on the tile that is only drawn (which would hold it at 480).
    EXPECT_EQ(crate->getY(), kFloorY - 32);
    // getY() gives a whole pixel, while the exact position may be a fraction off because the
    // solver leaves a small gap or overlap between resting shapes.
    EXPECT_NEAR(crate->getYExact(), kFloorY - 32, 0.3);
}

// `stopX` is where the walker's left edge ends up: 640 - 32 = 608 at the right wall, where its
// right side touches, and 96 at the left one.
struct WallCase {
    const char* name;
    double startX, speed, stopX;
    bool fromLeft;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

// PhysicsTest brings the engine and its helpers, WithParamInterface brings GetParam(). The other
// parameterized tests here are put together in the same way.
class WallTest : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, WalkerStopsAtTheWallWithExactlyZeroSpeed) {
    const WallCase& c = GetParam();
    start({{type::Crate, c.startX, kFloorY - 32}});
    Actor* walker = actor(0);
    auto& seen = watch(walker);
    // Set once and never renewed, so friction with the floor or a catch at a seam between tiles
    // would show as a loss of speed before the wall. At 10 the walker covers 1 px per step: 48
    // steps to the right wall, 54 to the left.
    walker->setXVelocity(c.speed);

    std::uint64_t hit = 0;
    for (int i = 0; i < 200 && !hit; ++i) {
        steps(1);
        // The floor is reported in every step too, so only an event from the side counts as
        // reaching the wall.
        for (const auto& e : at(seen, now()))
            if (e.thisFromLeft || e.thisFromRight) hit = now();
        if (!hit) {
            ASSERT_EQ(walker->getXVelocity(), c.speed) << "slowed down on the floor at step " << now();
        }
    }
    ASSERT_NE(hit, 0u) << "never reached the wall";
    // One step for the solver to take up the impact; the loop steps again before its first check,
    // so exact zeros are demanded from the second step after the hit.
    steps(1);
    for (int i = 0; i < 50; ++i) {
        steps(1);
        auto events = at(seen, now());
        // Floor and wall are two boxes of the tiles: still one event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].thisFromLeft, c.fromLeft);
        EXPECT_EQ(events[0].thisFromRight, !c.fromLeft);
        EXPECT_TRUE(events[0].thisFromBottom);
        EXPECT_FALSE(events[0].thisFromTop);
        ASSERT_EQ(walker->getXVelocity(), 0.0) << "step " << now();
        ASSERT_EQ(walker->getYVelocity(), 0.0);
    }
    EXPECT_NEAR(walker->getXExact(), c.stopX, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallTest,
                         ::testing::Values(WallCase{"WallOnTheRight", 560, 10, kRightWallX - 32, false},
                                           WallCase{"WallOnTheLeft", 150, -10, kLeftWallX, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One animation of the crate type and the height at which it comes to rest. The animation's name
// also becomes the name of the test.
struct RestCase {
    const char* animation;
    double y;  // where the frame's top-left rests
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.animation; }

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// The shape sits where the animation puts it in the frame, and the frame's top-left
// is the actor's position.
TEST_P(RestTest, ShapeRestsWhereItsAnimationPlacesIt) {
    start({{type::Crate, 300, 400, GetParam().animation}});
    Actor* a = actor(0);
    // The longest drop here is 128 px, from 400 to 528, and takes about 80 steps, so 150 leave
    // time to settle.
    steps(150);
    EXPECT_EQ(a->getY(), GetParam().y);
    EXPECT_NEAR(a->getYExact(), GetParam().y, 0.3);
    EXPECT_NEAR(a->getXExact(), 300, 1e-3);
    EXPECT_EQ(a->getYVelocity(), 0.0);
}

// What counts is the shape's lower edge, not the frame's. Inset's box ends 24 px below the frame's
// top, so it rests at 544 - 24 = 520 with its 32 px frame reaching 8 px into the floor. Ball's
// circle of radius 8 is 16 px high and rests at 528.
INSTANTIATE_TEST_SUITE_P(Animations, RestTest,
                         ::testing::Values(RestCase{"Box", kFloorY - 32}, RestCase{"Small", kFloorY - 16},
                                           RestCase{"Inset", kFloorY - 24}, RestCase{"Ball", kFloorY - 16}),
                         [](const auto& info) { return std::string(info.param.animation); });

// If the centre were kept instead of the corner, going from a 32 px to a 16 px frame would move
// the corner by (32 - 16) / 2 = 8 px, to 308, 108.
TEST_F(PhysicsTest, SmallerFrameKeepsTheTopLeftCorner) {
    start({{type::Crate, 300, 100}});
    Actor* a = actor(0);
    a->setIgnoreGravity(true);
    steps(1);
    a->setAnimation(std::string("Small"));
    steps(1);
    EXPECT_NEAR(a->getXExact(), 300, 1e-3);
    EXPECT_NEAR(a->getYExact(), 100, 1e-3);
    a->setIgnoreGravity(false);
    // The drop from 100 to 528 is 428 px and takes about 146 steps, so 150 is close to the least
    // that works; a higher start needs more.
    steps(150);
    EXPECT_EQ(a->getY(), kFloorY - 16);
}

// --- filtering -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, SensorReportsOverlapsAndNeverPushes) {
    // The zone covers y 300 to 332 and the crate starts right above it, so it falls through the
    // whole zone on its way to the floor.
    start({{type::Zone, 200, 300}, {type::Crate, 200, 200}});
    Actor* zone = actor(0);
    Actor* crate = actor(1);
    auto& zoneSeen = watch(zone);
    auto& crateSeen = watch(crate);

    // The speed has to grow in every step of free fall; even a brief hold by the sensor would
    // break the chain of comparisons.
    double lastVy = crate->getYVelocity();
    std::set<std::uint64_t> overlapSteps;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        if (crate->getYExact() + 32 < kFloorY - 1) {  // until the floor stops it
            EXPECT_GT(crate->getYVelocity(), lastVy) << "the sensor held the crate at step " << now();
            lastVy = crate->getYVelocity();
        }
        // How deep the crate is in the zone (negative: the gap between them).
        double depth = std::min(crate->getYExact() + 32 - 300, 332 - crate->getYExact());
        auto z = at(zoneSeen, now());
        auto c = at(crateSeen, now());
        // Depths between -0.5 and 0.5 px are not checked, because right at the edge the engine may
        // or may not see a contact. With the crate at y 250 the depth is min(282 - 300, 332 - 250)
        // = -18, so no event is allowed; at y 300 it is 32, so each side must get one.
        if (depth > 0.5) {
            overlapSteps.insert(now());
            ASSERT_EQ(z.size(), 1u) << "step " << now();
            ASSERT_EQ(c.size(), 1u);
            EXPECT_EQ(z[0].otherActor, crate);
            EXPECT_EQ(c[0].otherActor, zone);
            EXPECT_FALSE(c[0].thisCollidedWithTile);
        } else if (depth < -0.5) {
            EXPECT_TRUE(z.empty()) << "step " << now();
        }
    }
    // Guards the loop above, whose checks on events would otherwise pass without ever having run.
    ASSERT_GE(overlapSteps.size(), 3u);
    // The crate came in from above.
    auto first = at(zoneSeen, *overlapSteps.begin());
    // The two sides see mirrored flags: the zone is touched at its top, the crate at its bottom.
    EXPECT_TRUE(first[0].thisFromTop);
    EXPECT_TRUE(at(crateSeen, *overlapSteps.begin())[0].thisFromBottom);
    EXPECT_EQ(crate->getY(), kFloorY - 32);
}

TEST_F(PhysicsTest, GroupsWithoutAPairNeverTouch) {
    start({{type::Crate, 500, kFloorY - 32}, {type::Ghost, 500, 400}});
    Actor* crate = actor(0);
    Actor* ghost = actor(1);
    auto& crateSeen = watch(crate);
    auto& ghostSeen = watch(ghost);
    // In 120 steps the ghost falls about 290 px, from 400 to 690, past both the crate at 512 and
    // the floor at 544.
    steps(120);
    EXPECT_TRUE(ghostSeen.empty());
    // A null other actor means a tile, so the crate may report the floor it stands on but nothing
    // else.
    for (const auto& s : crateSeen) EXPECT_EQ(s.event.otherActor, nullptr);
    EXPECT_GT(ghost->getYExact(), kFloorY) << "the ghost fell through crate and floor";
    EXPECT_NEAR(crate->getXExact(), 500, 1e-3);
    EXPECT_EQ(crate->getY(), kFloorY - 32);
}

// The parameter turns continuous collision on for the shot. Sweeping must not make a pair solid
// that the data says is not.
class NotSolidTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// With and without continuous collision (the game's shots have it).
TEST_P(NotSolidTest, PairThatIsNotSolidReportsAndPassesThrough) {
    // The shot spans y 520 to 536, inside the crate's 512 to 544, and has no gravity, so it flies
    // level. Moving 2 px per step from 470, it is at 550 after 40 steps, clear of the crate's
    // right edge at 532.
    start({{type::Crate, 500, kFloorY - 32}, {type::Shot, 470, 520}});
    Actor* crate = actor(0);
    Actor* shot = actor(1);
    auto& crateSeen = watch(crate);
    auto& shotSeen = watch(shot);
    shot->setXVelocity(20);
    if (GetParam()) Script::makeActorNotPassThroughTerrain(shot);

    int touchingSteps = 0;
    for (int i = 0; i < 40; ++i) {
        steps(1);
        bool hitCrate = false;
        for (const auto& e : at(shotSeen, now()))
            if (e.otherActor == crate) hitCrate = true;
        bool crateSawShot = false;
        for (const auto& e : at(crateSeen, now()))
            if (e.otherActor == shot) crateSawShot = true;
        EXPECT_EQ(hitCrate, crateSawShot) << "step " << now();
        // Reported in the very step they overlap, and not a step longer.
        double depth = std::min(shot->getXExact() + 16 - 500, 532 - shot->getXExact());
        // As in the sensor test, half a pixel around the edge is left out; beyond it, the report
        // must agree with the overlap in the same step, both on entering and on leaving.
        if (std::fabs(depth) > 0.5) {
            EXPECT_EQ(hitCrate, depth > 0) << "step " << now();
        }
        if (hitCrate) ++touchingSteps;
        ASSERT_EQ(shot->getXVelocity(), 20.0) << "the crate pushed the shot at step " << now();
    }
    EXPECT_GE(touchingSteps, 20);  // 48 px of overlap at 2 px per step
    EXPECT_GT(shot->getXExact(), 532) << "the shot is through the crate";
    EXPECT_NEAR(crate->getXExact(), 500, 1e-3);
    EXPECT_EQ(crate->getXVelocity(), 0.0);

    // Shots and terrain are a solid pair: the wall stops it.
    steps(60);
    // From 550 the shot needs 37 of the 60 steps to reach 640 - 16 = 624, where its right side
    // meets the wall.
    EXPECT_EQ(shot->getXVelocity(), 0.0);
    EXPECT_NEAR(shot->getXExact(), kRightWallX - 16, 0.3);
    EXPECT_TRUE(at(shotSeen, now()).at(0).thisFromRight);
}

INSTANTIATE_TEST_SUITE_P(Shots, NotSolidTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Continuous" : "Discrete"); });

// --- events as listeners get them ---------------------------------------------------------------

struct PairCase {
    // The same contact seen from either end: the group of the first key supplies `thisActor`, and
    // `crateIsThis` says whether that is the crate.
    const char* name;
    int key1, key2;
    bool crateIsThis;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PairListenerTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairListenerTest, RunsOncePerStepAndPairInTheFirstGroupsTurn) {
    const PairCase& c = GetParam();
    // The plank spans x 400 to 496, so both crates fit on it, at 400 to 432 and 460 to 492. The 28
    // px between them matter: crates are solid to each other and would add contacts of their own.
    start({{type::Plank, 400, 400}, {type::Crate, 400, 360}, {type::Crate, 460, 360}});
    Actor* plank = actor(0);
    std::set<Actor*> crates{actor(1), actor(2)};
    std::vector<Seen> calls;
    // The listener writes to local variables of the test, so no step may run after the test body
    // has returned.
    probe->addSceneCollisionListener(c.key1, c.key2, [&](const Collision& e) { calls.push_back({now(), e}); });
    steps(60);  // both crates rest on the plank
    for (int i = 0; i < 50; ++i) {
        steps(1);
        auto events = at(calls, now());
        // One call per crate. A listener that also ran in the second group's turn would be called
        // four times.
        ASSERT_EQ(events.size(), 2u) << "step " << now();
        std::set<Actor*> seenCrates;
        for (const auto& e : events) {
            Actor* crate = c.crateIsThis ? e.thisActor : e.otherActor;
            Actor* other = c.crateIsThis ? e.otherActor : e.thisActor;
            EXPECT_EQ(other, plank);
            seenCrates.insert(crate);
            EXPECT_EQ(c.crateIsThis ? e.thisFromBottom : e.thisFromTop, true);
        }
        EXPECT_EQ(seenCrates, crates);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PairListenerTest,
    ::testing::Values(PairCase{"CratesThenPlanks", group::Crates + GROUP_KEY_OFFSET, group::Planks + GROUP_KEY_OFFSET, true},
                      PairCase{"PlanksThenCrates", group::Planks + GROUP_KEY_OFFSET, group::Crates + GROUP_KEY_OFFSET, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ActorRecycledInTheStepStillReachesTheOtherListeners) {
    // The plank comes first, so its turn comes before the crate's.
    start({{type::Plank, 400, 400}, {type::Crate, 400, 360}});
    Actor* plank = actor(0);
    Actor* crate = actor(1);
    steps(60);
    auto& crateSeen = watch(crate);
    std::vector<Seen> plankSecond, plankFirstGroup, crateFirstGroup;
    bool recycle = false;
    // Has to be added before the recorder below: the point is that a listener running later for
    // the same event still gets it after this one has recycled the crate. `recycle` stays false
    // for one step, to show first that all is reported normally.
    probe->addCollisionListener(plank, [&](const Collision& e) {
        if (recycle && e.otherActor == crate) Script::recycleActor(crate);
    });
    probe->addCollisionListener(plank, [&](const Collision& e) { plankSecond.push_back({now(), e}); });
    probe->addSceneCollisionListener(group::Planks + GROUP_KEY_OFFSET, group::Crates + GROUP_KEY_OFFSET,
                                     [&](const Collision& e) { plankFirstGroup.push_back({now(), e}); });
    probe->addSceneCollisionListener(group::Crates + GROUP_KEY_OFFSET, group::Planks + GROUP_KEY_OFFSET,
                                     [&](const Collision& e) { crateFirstGroup.push_back({now(), e}); });
    steps(1);
    ASSERT_EQ(at(crateSeen, now()).size(), 1u);  // the crate stands on the plank

    recycle = true;
    steps(1);
    const std::uint64_t s = now();
    // The flag is set at once, yet the crate can still be read and named in events for the rest of
    // the step; its body is gone by the next one.
    ASSERT_TRUE(crate->recycled);
    auto second = at(plankSecond, s);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].otherActor, crate);
    auto pair = at(plankFirstGroup, s);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair[0].thisActor, plank);
    EXPECT_EQ(pair[0].otherActor, crate);
    EXPECT_TRUE(at(crateSeen, s).empty()) << "the recycled crate's own turn is skipped";
    EXPECT_TRUE(at(crateFirstGroup, s).empty());

    steps(1);
    EXPECT_TRUE(at(plankSecond, now()).empty()) << "the recycled crate's body is gone";
    // Only the plank is left; the bodies behind the tiles are not part of this count. The cast is
    // valid because the fixture gives the engine a Box2DPhysicsFactory.
    EXPECT_EQ(static_cast<Box2DWorld*>(engine->physicsWorld())->bodyCount(), 1u);
}

// Contact can end because either side loses its shape, so both are tried.
struct ShapeOffCase {
    const char* name;
    bool plankSwitches;  // else the crate itself switches
};

void PrintTo(const ShapeOffCase& c, std::ostream* os) { *os << c.name; }

class ShapeOffTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeOffCase> {};

TEST_P(ShapeOffTest, AnimationWithoutAShapeLetsTheBodyFallThrough) {
    start({{type::Plank, 400, 400}, {type::Crate, 400, 360}});
    Actor* plank = actor(0);
    Actor* crate = actor(1);
    // The crate has only 8 px to fall to the plank and has been resting for a while when the shape
    // goes, so a contact or a sleeping body left over from before would hold it up.
    steps(60);
    ASSERT_NEAR(crate->getYExact(), 400 - 32, 0.3);
    auto& crateSeen = watch(crate);
    if (GetParam().plankSwitches) plank->setAnimation(std::string("Open"));
    else crate->setAnimation(std::string("None"));
    // The change must work within a single step: no event any more, and gravity already pulling.
    steps(1);
    EXPECT_TRUE(at(crateSeen, now()).empty());
    EXPECT_GT(crate->getYVelocity(), 0);
    steps(60);
    EXPECT_GT(crate->getYExact(), 420);
    // After 61 steps of falling the crate is some 75 px lower, near 443, and must not have
    // reported the plank on its way through.
    for (const auto& s : crateSeen) EXPECT_NE(s.event.otherActor, plank);
    if (GetParam().plankSwitches) {
        // The crate still lands on the floor; a crate without a shape falls through it too.
        steps(60);
        EXPECT_EQ(crate->getY(), kFloorY - 32);
    } else {
        EXPECT_TRUE(crateSeen.empty());
        // By now it has fallen for 121 steps, about 295 px, which takes it from 368 to about 663.
        // Gravity therefore has to act on a body that has no shape.
        steps(60);
        EXPECT_GT(crate->getYExact(), kFloorY);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, ShapeOffTest,
                         ::testing::Values(ShapeOffCase{"PlankOpens", true}, ShapeOffCase{"CrateLosesItsShape", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- motion and units -----------------------------------------------------------------------------

struct MotionCase {
    // A setup with the velocity and distance expected after `steps` steps. Velocities are in m/s
    // and distances in pixels, at 10 px to the metre.
    const char* name;
    int typeId;
    std::function<void(Actor&)> setup;  // before the first step
    int steps;
    double vx, vy;  // after the steps
    double dx, dy;  // pixels moved
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class MotionTest : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

// Everything is measured from the start at 300, 100, high enough that no case reaches the floor,
// so the results come from the motion alone.
TEST_P(MotionTest, VelocitiesImpulsesAndGravityInGameUnits) {
    const MotionCase& c = GetParam();
    start({{c.typeId, 300, 100}});
    Actor* a = actor(0);
    c.setup(*a);
    steps(c.steps);
    EXPECT_NEAR(a->getXVelocity(), c.vx, 1e-4);
    EXPECT_NEAR(a->getYVelocity(), c.vy, 1e-4);
    EXPECT_NEAR(a->getXExact() - 300, c.dx, 1e-2);
    EXPECT_NEAR(a->getYExact() - 100, c.dy, 1e-2);
}

// A 32 x 32 pixel crate is 3.2 x 3.2 m: 10.24 kg at density 1.
const double kCrateMass = 10.24;
// A plain function, so that the table can use it both as a whole setup and as the first call
// inside others.
void noGravity(Actor& a) { a.setIgnoreGravity(true); }

// An impulse changes speed by impulse / mass: 10.24 on the crate's 10.24 kg gives 1, on the heavy
// crate's 20.48 kg 0.5. The (0, -2) direction still gives -1, so only its direction counts, not
// its length. One step at speed 1 moves 0.1 px. Gravity adds 0.4 per step, so ten steps reach 4
// and cover 0.04 * (1 + ... + 10) = 2.2 px, each step using its new speed.
INSTANTIATE_TEST_SUITE_P(
    Units, MotionTest,
    ::testing::Values(
        // A velocity of 10 is 100 pixels per second.
        MotionCase{"VelocityIsTenPixelsPerSecondPerUnit", type::Crate,
                   [](Actor& a) { noGravity(a); a.setXVelocity(10); a.setYVelocity(-5); }, 100, 10, -5, 100, -50},
        // Explicit steps of 10 ms: 0.4 m/s more per step.
        MotionCase{"GravityOfTheScene", type::Crate, [](Actor&) {}, 10, 0, 4, 0, 2.2},
        MotionCase{"IgnoreGravity", type::Crate, noGravity, 10, 0, 0, 0, 0},
        MotionCase{"ImpulseUp", type::Crate,
                   [](Actor& a) { noGravity(a); a.applyImpulse(0, -2, kCrateMass); }, 1, 0, -1, 0, -0.1},
        MotionCase{"ImpulseOnTwiceTheMass", type::HeavyCrate,
                   [](Actor& a) { noGravity(a); a.applyImpulse(0, -1, kCrateMass); }, 1, 0, -0.5, 0, -0.05},
        MotionCase{"ImpulseAt0DegreesGoesRight", type::Crate,
                   [](Actor& a) { noGravity(a); a.applyImpulseInDirection(0, kCrateMass); }, 1, 1, 0, 0.1, 0},
        MotionCase{"ImpulseAt90DegreesGoesDown", type::Crate,
                   [](Actor& a) { noGravity(a); a.applyImpulseInDirection(90, kCrateMass); }, 1, 0, 1, 0, 0.1},
        MotionCase{"ImpulseAddsToTheVelocitySetInTheSameStep", type::Crate,
                   [](Actor& a) { noGravity(a); a.setXVelocity(3); a.applyImpulseInDirection(180, kCrateMass); }, 1,
                   2, 0, 0.2, 0},
        // Kinematic bodies move by their velocity and feel no gravity.
        MotionCase{"KinematicBody", type::Lift, [](Actor& a) { a.setXVelocity(10); }, 100, 10, 0, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AngularVelocityTurnsInRadiansPerSecond) {
    start({{type::Wheel, 300, 100}});
    Actor* a = actor(0);
    a->setIgnoreGravity(true);
    // Ten degrees per second written in radians. 100 steps are one second, so the angle ends at
    // the same number as the speed.
    a->setAngularVelocity(M_PI / 18);
    steps(100);
    EXPECT_NEAR(a->getAngle(), M_PI / 18, 1e-4);
    EXPECT_NEAR(a->getAngularVelocity(), M_PI / 18, 1e-6);
}

TEST_F(PhysicsTest, SetXMovesAtOnceAndKeepsTheSpeed) {
    start({{type::Crate, 300, 100}});
    Actor* a = actor(0);
    a->setIgnoreGravity(true);
    a->setXVelocity(10);
    steps(5);
    // The actor is at 305 by now. The jump to 200 replaces that position, and the next step adds
    // the usual 1 px, hence 201.
    a->setX(200);
    a->setY(150);
    steps(1);
    EXPECT_NEAR(a->getXExact(), 201, 1e-3);
    EXPECT_NEAR(a->getYExact(), 150, 1e-3);
    EXPECT_EQ(a->getXVelocity(), 10.0);
}

TEST_F(PhysicsTest, BodyRestingForLongFallsWhenMovedIntoTheAir) {
    start({{type::Crate, 300, kFloorY - 32}});
    Actor* crate = actor(0);
    steps(300);  // long enough for a physics engine to put it to sleep
    // Box2D skips sleeping bodies, so moving the actor has to wake its body as well. If it did
    // not, the crate would hang at 100; awake, it gains 10 * 0.4 = 4 in speed and falls 2.2 px.
    crate->setY(100);
    steps(10);
    EXPECT_NEAR(crate->getYVelocity(), 4, 1e-4);
    EXPECT_GT(crate->getYExact(), 101);
}

struct TunnelCase {
    const char* name;
    bool continuous;
};

void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.name; }

class TunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

// A pellet covering 15 px per step skips over a 4 px slab unless it is made a
// continuous-collision body.
TEST_P(TunnelTest, NotPassThroughTerrainStopsTunnelling) {
    // At 15 px per step the pellet stands at 80, 95, 110 and 125. It is 4 px wide, so it covers 95
    // to 99 and then 110 to 114 and never overlaps the slab at 100 to 104 at the end of a step.
    // Other speeds or starts could make the discrete case hit.
    start({{type::Slab, 100, 170}, {type::Pellet, 80, 200}});
    Actor* pellet = actor(1);
    pellet->setXVelocity(150);
    if (GetParam().continuous) Script::makeActorNotPassThroughTerrain(pellet);
    Script::makeActorNotPassThroughTerrain(nullptr);  // nothing happens
    steps(3);
    // The pellet's right edge must stay at the slab's left side; the extra half pixel allows for
    // contact tolerance and the slab giving way a little.
    if (GetParam().continuous) EXPECT_LT(pellet->getXExact() + 4, 100.5);
    else EXPECT_GT(pellet->getXExact(), 104);
}

INSTANTIATE_TEST_SUITE_P(Bullets, TunnelTest,
                         ::testing::Values(TunnelCase{"Discrete", false}, TunnelCase{"Continuous", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TilesAreMergedIntoFewBoxes) {
    // Each wall takes in its floor tile and is 4 tiles high. The floor is left with columns 0 to
    // 1, 3 to 19 and 21 to 25, so 4 + 4 + 2 + 17 + 5 = 32 tiles in five boxes. Changing arena()
    // changes this count.
    start({});
    // 32 solid tiles: the two walls (each down through the floor row) and the
    // three pieces of floor between them.
    EXPECT_EQ(static_cast<Box2DWorld*>(engine->physicsWorld())->tileShapeCount(), 5u);
}

// --- numbers the physics cannot hold ----------------------------------------------------------

struct Motion {
    // All that the physics reports of an actor at one moment, copied so that two runs can be
    // compared after the first one's engine is gone.
    double x, y, vx, vy, angle, spin;
};

Motion motionOf(const Actor& a) {
    return {a.getXExact(), a.getYExact(), a.getXVelocity(), a.getYVelocity(), a.getAngle(), a.getAngularVelocity()};
}

// One NaN or infinity in any field is enough to fail.
bool finite(const Motion& m) {
    return std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.vx) && std::isfinite(m.vy) &&
           std::isfinite(m.angle) && std::isfinite(m.spin);
}

// `give` is called again before each of ten steps, which is what shows that the warning is not
// repeated.
struct UnusableCase {
    const char* name;
    std::function<void(Actor&)> give;  // what a script gives the actor in every step
};

class UnusableNumberTest : public PhysicsTest, public ::testing::WithParamInterface<UnusableCase> {
protected:
    // A turning wheel in free fall for 15 steps, given `give` in the last 10 of them.
    Motion run(const std::function<void(Actor&)>& give) {
        // The wheel is used because it can turn, so angle and spin are tested along with position
        // and speed. The five steps before the first bad number give it a good state to keep.
        start({{type::Wheel, 300, 100}});
        Actor* a = actor(0);
        a->setXVelocity(5);
        a->setAngularVelocity(1);
        steps(5);
        for (int i = 0; i < 10; ++i) {
            // Calling an empty std::function throws, and the reference run passes none.
            if (give) give(*a);
            steps(1);
            // Asks Box2D's own body, since the actor could report a good position while the body
            // already holds a bad one.
            const b2Vec2 p = Box2DWorld::bodyOf(*a)->GetPosition();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "Box2D was handed it at step " << now();
        }
        return motionOf(*a);
    }
    // `log` is not cleared between two runs in one test, so this counts the lines of both. It
    // looks for a piece of the message, which ties the test to that wording.
    int warnings() const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.find("not a number the physics can hold") != std::string::npos;
        }));
    }
};

// The number is ignored: the wheel moves on exactly as if it had not been given,
// and one warning is logged however often it comes.
TEST_P(UnusableNumberTest, ActorKeepsItsLastUsableValueAndOneWarningIsLogged) {
    // The undisturbed run is the measure for the second one. It must log no warning itself, so
    // that the single one counted at the end can only come from the bad numbers.
    const Motion expected = run(nullptr);
    ASSERT_EQ(warnings(), 0);
    const Motion got = run(GetParam().give);
    ASSERT_TRUE(finite(got));
    EXPECT_NEAR(got.x, expected.x, 1e-3);
    EXPECT_NEAR(got.y, expected.y, 1e-3);
    EXPECT_NEAR(got.vx, expected.vx, 1e-4);
    EXPECT_NEAR(got.vy, expected.vy, 1e-4);
    EXPECT_NEAR(got.angle, expected.angle, 1e-4);
    EXPECT_NEAR(got.spin, expected.spin, 1e-4);
    EXPECT_EQ(warnings(), 1);

    // A usable number is taken again.
    Actor* a = actor(0);
    // With the sideways speed set to 0, x must still be 250 after the step. An actor that went on
    // ignoring its setters after a bad number would fail here.
    a->setXY(250, 150);
    a->setXVelocity(0);
    steps(1);
    EXPECT_NEAR(a->getXExact(), 250, 1e-3);
}

// 1e39 is finite as a double but beyond the float range of about 3.4e38, so it would turn infinite
// only on its way into Box2D. A check on the double alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Script, UnusableNumberTest,
    ::testing::Values(UnusableCase{"XNotANumber", [](Actor& a) { a.setX(std::nan("")); }},
                      UnusableCase{"YInfinite", [](Actor& a) { a.setY(INFINITY); }},
                      UnusableCase{"PositionBeyondFloatRange", [](Actor& a) { a.setXY(1e39, -1e39); }},
                      UnusableCase{"XVelocityNotANumber", [](Actor& a) { a.setXVelocity(std::nan("")); }},
                      UnusableCase{"YVelocityInfinite", [](Actor& a) { a.setYVelocity(-INFINITY); }},
                      UnusableCase{"VelocityBeyondFloatRange", [](Actor& a) { a.setXVelocity(1e39); }},
                      UnusableCase{"AngleNotANumber", [](Actor& a) { a.setAngle(std::nan("")); }},
                      UnusableCase{"AngularVelocityInfinite", [](Actor& a) { a.setAngularVelocity(INFINITY); }},
                      UnusableCase{"ImpulseInfinite", [](Actor& a) { a.applyImpulse(1, 0, INFINITY); }},
                      UnusableCase{"ImpulseDirectionNotANumber", [](Actor& a) { a.applyImpulse(std::nan(""), 1, 5); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ActorPlacedAtAnUnusablePositionStartsAtZeroThere) {
    start({{type::Crate, std::nan(""), 100}});
    Actor* a = actor(0);
    // Each coordinate is judged by itself: x falls back to 0 while the usable y of 100 is kept.
    // This already holds before the first step.
    EXPECT_EQ(a->getXExact(), 0);
    EXPECT_EQ(a->getYExact(), 100);
    steps(1);
    EXPECT_TRUE(finite(motionOf(*a)));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("was given a position") != std::string::npos; }),
              1);
}

TEST_F(PhysicsTest, ShapeOfAnUnusableSizeTouchesNothing) {
    // Changed before start(), because the shapes are built from this data. It belongs to this
    // test's own fixture, so the other tests keep the normal box.
    for (auto& a : data.def.sprites[1].animations)
        if (a.name == "Box") a.shape->width = std::nan("");
    start({{type::Crate, 300, 400}});
    steps(100);
    // 100 steps of free fall cover 202 px, from 400 to 602, so the crate is well below the floor's
    // top at 544.
    EXPECT_GT(actor(0)->getYExact(), kFloorY);  // through the floor
    EXPECT_TRUE(finite(motionOf(*actor(0))));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("shape or frame size") != std::string::npos; }),
              1);
}

// `tune` gets both the game data and the scene, since some limits belong to the actor types or the
// sprite and others, like gravity, to the scene.
struct LimitCase {
    const char* name;
    std::function<void(MemoryData&, SceneDef&)> tune;
};

class DataLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

// Data at the reader's limits keeps every body finite (beyond them Box2D loses the
// bodies to NaN, or aborts on an infinite rotational inertia).
TEST_P(DataLimitTest, NumbersAtTheDataLimitsKeepTheWorldFinite) {
    // The first three actors stand in one column so that they meet each other and the floor under
    // the extreme numbers. With a kinematic lift, a small pellet and a sensor, each body kind and
    // both shape kinds take part.
    start({{type::Crate, 300, 400},
           {type::Wheel, 300, 300},
           {type::Crate, 300, 500},
           {type::Lift, 200, 200},
           {type::Pellet, 250, 250},
           {type::Zone, 260, 250}},
          [&](SceneDef& scene) { GetParam().tune(data, scene); });
    for (int i = 0; i < 3; ++i) actor(i)->setXVelocity(30);
    actor(4)->setYVelocity(-50);
    for (int step = 0; step < 300; ++step) {
        steps(1);
        for (int i = 0; i < 6; ++i) {
            // A recycled actor is no longer in play, so only those still in the scene have to stay
            // finite.
            if (actor(i)->recycled) continue;
            ASSERT_TRUE(finite(motionOf(*actor(i)))) << "actor " << i << " at step " << now();
        }
    }
}

// Taken from the data reader itself, so these cases move along if its limit is changed.
constexpr double kLimit = DataLimits::kMaxPhysicsNumber;

// Edits the types in place, so it only has an effect on an engine that is built afterwards.
void eachBody(MemoryData& d, const std::function<void(BodyDef&)>& f) {
    for (auto& [id, t] : d.def.actorTypes) f(t.body);
}

INSTANTIATE_TEST_SUITE_P(
    Data, DataLimitTest,
    ::testing::Values(
        LimitCase{"Gravity", [](MemoryData&, SceneDef& s) { s.gravityX = -kLimit; s.gravityY = kLimit; }},
        LimitCase{"GravityUpOnLightBodies",
                  [](MemoryData& d, SceneDef& s) {
                      s.gravityY = -kLimit;
                      // At this density the 32 px crate weighs about 0.00001 kg, which joins the
                      // strongest upward pull with masses close to zero.
                      eachBody(d, [](BodyDef& b) { b.density = 1e-6; });
                  }},
        LimitCase{"Friction", [](MemoryData& d, SceneDef&) { eachBody(d, [](BodyDef& b) { b.friction = kLimit; }); }},
        LimitCase{"NegativeFriction",
                  [](MemoryData& d, SceneDef&) { eachBody(d, [](BodyDef& b) { b.friction = -kLimit; }); }},
        LimitCase{"Restitution",
                  [](MemoryData& d, SceneDef&) { eachBody(d, [](BodyDef& b) { b.restitution = kLimit; }); }},
        LimitCase{"NegativeRestitution",
                  [](MemoryData& d, SceneDef&) { eachBody(d, [](BodyDef& b) { b.restitution = -kLimit; }); }},
        LimitCase{"Density", [](MemoryData& d, SceneDef&) { eachBody(d, [](BodyDef& b) { b.density = kLimit; }); }},
        LimitCase{"Damping",
                  [](MemoryData& d, SceneDef&) { eachBody(d, [](BodyDef& b) { b.linearDamping = kLimit; }); }},
        LimitCase{"ShapesWithEverythingElse",
                  [](MemoryData& d, SceneDef& s) {
                      s.gravityY = kLimit;
                      // Keeps each shape's kind and pushes its other numbers to the limit, with
                      // the vertical offset negative; animations without a shape stay as they are.
                      for (auto& a : d.def.sprites[1].animations)
                          if (a.shape) *a.shape = ShapeDef{a.shape->kind, kLimit, -kLimit, kLimit, kLimit, kLimit, false};
                      eachBody(d, [](BodyDef& b) {
                          // Density, friction and restitution join the huge shapes and gravity in
                          // one case, as their products grow far larger than any one of them
                          // alone.
                          b.density = b.friction = b.restitution = kLimit;
                      });
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
