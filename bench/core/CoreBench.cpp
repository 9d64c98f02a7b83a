// The engine core's cost: one logic step of a busy scene (200 live actors, 50
// per-step listeners, about 2,000 pending timers), and creating and recycling an
// actor from a warm pool. Heap allocations are counted by replacing the global
// operator new of this program and reported as counters.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "bench/Allocations.h"
#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "tests/support/GameDefs.h"

namespace tarvex::bench {
namespace {

constexpr int kWalker = 1, kProp = 2, kShot = 3, kScriptedShot = 4;
constexpr int kWalkers = 50, kProps = 150, kTimers = 2000;
constexpr double kAiTimerMs = 20000;  // the computer opponent's long timer, one more every step

// A fighter-like behaviour: one per-step listener that reads a control and walks
// its actor back and forth, switching animation at each turn.
class BenchWalker : public ActorScript {
public:
    explicit BenchWalker(Actor* a) : ActorScript(a) { attribute("Speed", "_Speed", _Speed); }
    void init() override {
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!enabled()) return;
            if (Script::isKeyDown(Value("right"))) dir_ = 1;
            double x = actor->getXExact() + dir_ * _Speed;
            if (x < 0 || x > 800) dir_ = -dir_;
            actor->setX(x);
            actor->setAnimation(dir_ > 0 ? right_ : left_);
        });
    }
    double _Speed = 1.5;

private:
    double dir_ = 1;
    const std::string right_ = "WalkR", left_ = "WalkL";
};
TARVEX_REGISTER_SCRIPT(BenchWalker);

// A shot: a per-step listener and a self-removal timer bound to its actor.
class BenchShot : public ActorScript {
public:
    explicit BenchShot(Actor* a) : ActorScript(a) {}
    void init() override {
        addWhenUpdatedListener(nullptr, [this](double) { actor->setX(actor->getXExact() + 4); });
        runLater(500, [this] { Script::recycleActor(actor); }, actor);
    }
};
TARVEX_REGISTER_SCRIPT(BenchShot);

// The scene script: like the computer opponent, it starts a long timer on every
// step, so about kTimers stay pending.
class SceneEvents_0 : public SceneScript {
public:
    void init() override {
        for (int i = 1; i <= kTimers; ++i) runLater(10.0 * i, [] {});
        addWhenUpdatedListener(nullptr, [this](double) { runLater(kAiTimerMs, [] {}); });
    }
};
TARVEX_REGISTER_SCRIPT(SceneEvents_0);

// An animation of 24 x 32 frames.
AnimationDef animation(const std::string& name, int frames, int ms) {
    return testsupport::anim(name, 24, 32, std::nullopt, {frames, ms});
}

class BenchData : public GameDataSource {
public:
    BenchData() {
        game_.groups = {{4, "Players"}, {10, "Props"}, {6, "Shots"}};
        game_.scenes = {{0, "Bench"}};
        SpriteDef walker;
        walker.id = 1;
        walker.animations = {animation("WalkR", 4, 60), animation("WalkL", 4, 60)};
        SpriteDef prop;
        prop.id = 2;
        prop.animations = {animation("spin", 8, 30)};
        game_.sprites = {{1, walker}, {2, prop}};
        auto type = [&](int id, int sprite, int group, const std::string& anim, const std::string& behaviour) {
            ActorTypeDef t;
            t.id = id;
            t.name = "T" + std::to_string(id);
            t.spriteId = sprite;
            t.groupId = group;
            t.defaultAnimation = anim;
            if (!behaviour.empty()) t.behaviours = {{behaviour, "scripts." + behaviour, true, {}}};
            game_.actorTypes[id] = t;
        };
        type(kWalker, 1, 4, "WalkR", "BenchWalker");
        type(kProp, 2, 10, "spin", "");
        type(kShot, 2, 6, "spin", "");
        type(kScriptedShot, 2, 6, "spin", "BenchShot");

        scene_.id = 0;
        scene_.name = "Bench";
        scene_.width = 832;
        scene_.height = 576;
        scene_.layers = {{0, "Back", {}}, {1, "Front", {}}};
        scene_.frontLayer = scene_.middleLayer = 1;
        for (int i = 0; i < kWalkers + kProps; ++i) {
            SceneActorDef a;
            a.sceneActorId = i + 1;
            a.typeId = i < kWalkers ? kWalker : kProp;
            a.x = (i * 37) % 800;
            a.y = (i * 13) % 540;
            a.layerId = 1;
            scene_.actors.push_back(a);
        }
    }
    const GameDef& game() const override { return game_; }
    std::shared_ptr<const SceneDef> loadScene(int id) override {
        if (id != 0) throw std::runtime_error("no scene " + std::to_string(id));
        return std::make_shared<SceneDef>(scene_);
    }

private:
    GameDef game_;
    SceneDef scene_;
};

struct Bench {
    Bench() {
        Log::setSink([](const std::string&) {});
        Input::reset();
        Input::define("right", {39});
        engine = std::make_unique<Engine>(data, EngineDevices{});
        engine->start(0);
    }
    ~Bench() {
        engine.reset();
        Log::setSink({});
    }
    BenchData data;
    std::unique_ptr<Engine> engine;
};

void BM_LogicStep(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < 100; ++i) b.engine->step();  // warm: lists, heap and listener storage at size
    long long before = tarvex::bench::allocationsSoFar();
    for (auto _ : state) b.engine->step();
    long long allocations = tarvex::bench::allocationsSoFar() - before;
    size_t liveActors = 0;
    for (Actor* a : b.engine->actors()) liveActors += a->isAlive() ? 1 : 0;
    state.counters["actors"] = static_cast<double>(liveActors);
    state.counters["listeners"] = kWalkers + 1;
    state.counters["timers"] = static_cast<double>(b.engine->pendingTimers());
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LogicStep)->Unit(benchmark::kMicrosecond);

void createAndRecycle(benchmark::State& state, int typeId) {
    Bench b;
    ActorType* type = b.engine->actorType(typeId);
    for (int i = 0; i < 10; ++i) Script::recycleActor(Script::createRecycledActor(type, 10, 10, Script::FRONT));
    b.engine->step();
    long long before = tarvex::bench::allocationsSoFar();
    for (auto _ : state) {
        Actor* a = Script::createRecycledActor(type, 10, 10, Script::FRONT);
        benchmark::DoNotOptimize(a);
        Script::recycleActor(a);
    }
    long long allocations = tarvex::bench::allocationsSoFar() - before;
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_CreateRecycle_NoScripts(benchmark::State& state) { createAndRecycle(state, kShot); }
BENCHMARK(BM_CreateRecycle_NoScripts)->Unit(benchmark::kNanosecond);

void BM_CreateRecycle_WithBehaviour(benchmark::State& state) { createAndRecycle(state, kScriptedShot); }
BENCHMARK(BM_CreateRecycle_WithBehaviour)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tarvex::bench

BENCHMARK_MAIN();
