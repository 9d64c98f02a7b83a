// The cost of one physics step in a busy arena: 2 fighters, 20 walking monsters and
// 30 continuous-collision bullets bouncing around a closed 26 x 18 tile map with
// ledges, with the game's group pairs. Measured on the world alone, and as a whole
// engine step (physics plus turning the contacts into collision events). And
// whose profiling clock Box2D runs on: the engine's, which reads no clock, or the
// library's own.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DPhysics.h"
#include "tests/support/GameDefs.h"

namespace tarvex {
namespace {

using testsupport::anim;
using testsupport::box;

enum Group { Terrain = 1, P1 = 4, P2 = 5, P1Shots = 6, P2Shots = 7, Monsters = 18 };
enum Type { Fighter1 = 0, Fighter2 = 1, Monster = 2, Shot1 = 3, Shot2 = 4 };

class ArenaData : public GameDataSource {
public:
    ArenaData() {
        def.groups = {{Terrain, "Terrain"}, {P1, "P1"}, {P2, "P2"}, {P1Shots, "P1 Shots"}, {P2Shots, "P2 Shots"},
                      {Monsters, "Monsters"}};
        def.collisions = {{P1, Terrain, true},         {P2, Terrain, true},         {P1, P2Shots, false},
                          {P2, P1Shots, false},        {P1, Monsters, true},        {P2, Monsters, true},
                          {P1Shots, Monsters, false},  {P2Shots, Monsters, false},  {P1Shots, Terrain, true},
                          {P2Shots, Terrain, true},    {Monsters, Terrain, true}};
        TilesetDef tiles;
        tiles.tileCount = 1;
        tiles.solid = {true};
        def.tilesets[0] = tiles;

        SpriteDef sprite;
        sprite.id = 1;
        sprite.animations = {anim("Fighter", 32, 40, box(2, 0, 28, 40)), anim("Monster", 32, 32, box(0, 0, 32, 32)),
                             anim("Shot", 4, 2, box(0, 0, 4, 2))};
        def.sprites[1] = sprite;

        auto type = [&](int id, int group, const char* animation, auto&& tune) {
            ActorTypeDef t;
            t.id = id;
            t.name = animation;
            t.spriteId = 1;
            t.groupId = group;
            t.defaultAnimation = animation;
            t.body.kind = BodyDef::Kind::Dynamic;
            tune(t.body);
            def.actorTypes[id] = t;
        };
        auto fighter = [](BodyDef& b) { b.density = 0.052; };
        auto shot = [](BodyDef& b) {
            b.gravity = false;
            b.bullet = true;
            b.restitution = 1;  // they bounce around the closed arena for ever
        };
        type(Fighter1, P1, "Fighter", fighter);
        type(Fighter2, P2, "Fighter", fighter);
        type(Monster, Monsters, "Monster", [](BodyDef&) {});
        type(Shot1, P1Shots, "Shot", shot);
        type(Shot2, P2Shots, "Shot", shot);

        scene = testsupport::emptyArena();
        auto set = [&](int c, int r) { testsupport::setTile(*scene, c, r); };
        for (int c = 0; c < 26; ++c) {
            set(c, 0);
            set(c, 17);
        }
        for (int r = 0; r < 18; ++r) {
            set(0, r);
            set(25, r);
        }
        for (int c = 3; c <= 9; ++c) set(c, 12);
        for (int c = 16; c <= 22; ++c) set(c, 12);
        for (int c = 9; c <= 16; ++c) set(c, 7);

        int id = 0;
        auto place = [&](int typeId, double x, double y) {
            SceneActorDef a;
            a.sceneActorId = id++;
            a.typeId = typeId;
            a.x = x;
            a.y = y;
            scene->actors.push_back(a);
        };
        place(Fighter1, 100, 544 - 40);
        place(Fighter2, 700, 544 - 40);
        for (int i = 0; i < 20; ++i) {
            // on the floor, the two ledges and the top ledge
            double y = i < 8 ? 544 - 32 : i < 16 ? 384 - 32 : 224 - 32;
            double x = i < 8 ? 60 + 90 * i : i < 12 ? 100 + 40 * (i - 8) : i < 16 ? 520 + 40 * (i - 12) : 300 + 60 * (i - 16);
            place(Monster, x, y);
        }
        for (int i = 0; i < 30; ++i) place(i % 2 ? Shot2 : Shot1, 60 + 24 * i, 60 + 13 * (i % 7) * 5);
    }
    const GameDef& game() const override { return def; }
    std::shared_ptr<const SceneDef> loadScene(int) override { return scene; }

    GameDef def;
    std::shared_ptr<SceneDef> scene;
};

struct Arena {
    Arena() : engine(data, devices()) {
        Log::setSink([](const std::string&) {});
        engine.start(0);
        for (Actor* a : engine.actors()) {
            int type = a->getType()->ID();
            if (type == Monster) a->setXVelocity(a->getID() % 2 ? 5 : -7);
            if (type == Shot1 || type == Shot2) {
                a->setXVelocity(a->getID() % 2 ? 40 : -40);
                a->setYVelocity((a->getID() % 5) * 6 - 12);
            }
        }
    }
    EngineDevices devices() {
        EngineDevices d;
        d.physics = &factory;
        return d;
    }
    // What a monster's script does: turn when a wall stopped it.
    void walk() {
        for (Actor* a : engine.actors())
            if (a->getType()->ID() == Monster && a->getXVelocity() == 0) a->setXVelocity(a->getID() % 2 ? -5 : 7);
    }
    ArenaData data;
    Box2DPhysicsFactory factory;
    Engine engine;
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena;
    PhysicsWorld* world = arena.engine.physicsWorld();
    std::vector<Contact> contacts;
    for (int i = 0; i < 200; ++i) world->step(0.01, contacts);  // let everything settle
    std::size_t total = 0;
    for (auto _ : state) {
        arena.walk();
        world->step(0.01, contacts);
        total += contacts.size();
        benchmark::DoNotOptimize(contacts.data());
    }
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
    state.counters["bodies"] = static_cast<double>(arena.engine.actors().size());
}
BENCHMARK(BM_PhysicsStep);

void BM_EngineStepWithPhysics(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 200; ++i) arena.engine.step();
    for (auto _ : state) {
        arena.walk();
        arena.engine.step();
    }
}
BENCHMARK(BM_EngineStepWithPhysics);

// A plain Box2D world of 40 boxes falling onto a floor: one step, with the
// library's own figures of what it timed. The engine's clock (Box2DWorld.cpp)
// reads nothing and reports 0 ms; a positive figure means the library's own clock
// is in effect, reading the system clock for every part of every step.
void BM_Box2DProfilingClock(benchmark::State& state) {
    b2World world(b2Vec2(0, 10));
    world.SetAllowSleeping(false);  // every step solves all 40
    b2BodyDef ground;
    b2PolygonShape floor;
    floor.SetAsBox(50, 1);
    world.CreateBody(&ground)->CreateFixture(&floor, 0);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 40; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(static_cast<float>(i % 10) * 1.5f - 7, -2 - static_cast<float>(i / 10) * 1.5f);
        world.CreateBody(&d)->CreateFixture(&box, 1);
    }
    double timed = 0;
    for (auto _ : state) {
        world.Step(0.01f, 8, 3);
        timed += world.GetProfile().step;
    }
    const double perStep = state.iterations() ? timed / static_cast<double>(state.iterations()) : 0;
    state.counters["box2d_timed_ms"] = perStep;
    state.SetLabel(perStep == 0 ? "Box2D's profiling clock: the engine's (reads no clock)"
                                : "Box2D's profiling clock: the library's own (reads the system clock)");
}
BENCHMARK(BM_Box2DProfilingClock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvex

BENCHMARK_MAIN();
