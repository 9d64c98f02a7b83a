#pragma once
// A small game in memory for the engine core's tests: three actor types with
// sprites and animations, three groups, three scenes, and probe scripts that
// write what happens to them into one trace, so a test can assert exact order.
//
// Types:  1 Box   (group 10 "Crates", no scripts; animations "idle" 20x10, "run" 30x12)
//         2 Probe (group 4 "Players"; behaviours "First" (ProbeA) and "Second" (ProbeB),
//                  event script ActorEvents_2)
//         3 Mover (group 5 "Others"; event script ActorEvents_3)
// Scenes: 1 "Arena": Probe #1 at (10,10), Box #2 at (100,100), Mover #3 at (200,50);
//                   scene behaviours "Sceneselect" and "Helper", scene script SceneEvents_1
//         2 "Menu":  Box #1 at (0,0); scene script SceneEvents_2
//         3 "Empty": nothing
//
// ProbeA, ActorEvents_2, Sceneselect and SceneEvents_N handle "_customEvent_ping";
// ProbeB, ActorEvents_3 and Helper do not (they note forwarded messages).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Script.h"
#include "tests/support/LogCapture.h"

namespace tarvex::coretest {

constexpr int kBox = 1, kProbe = 2, kMover = 3;
constexpr int kPlayers = 4, kOthers = 5, kCrates = 10;
constexpr int kArena = 1, kMenu = 2, kEmpty = 3;

// What the probes and the tests' listeners noted, in order.
std::vector<std::string>& trace();
void note(const std::string& line);

// Code a probe runs in its init, by class name ("ProbeA", "SceneEvents_1", "Sceneselect").
using InitHook = std::function<void(Script& self)>;
std::map<std::string, InitHook>& initHooks();

class ProbeScript : public ActorScript {
public:
    ProbeScript(Actor* a, std::string cls, bool handlesPing);
    void init() override;
    void forwardMessage(const std::string& message) override;
    void _customEvent_ping();

    const std::string cls;
    double _Speed = 5;
    bool _Flag = false;
    std::string _Label = "none";
};

class SceneProbe : public SceneScript {
public:
    SceneProbe(std::string cls, bool handlesPing);
    void init() override;
    void forwardMessage(const std::string& message) override;
    void _customEvent_ping();

    const std::string cls;
    double _select = 0;
    double _player1 = 0;
};

// Reports the contacts a test lists, every step, as the physics world would.
class FakePhysics : public PhysicsFactory {
public:
    std::vector<Contact> contacts;
    bool noteSteps = false;  // note "physics" in the trace at each step
    std::unique_ptr<PhysicsWorld> createWorld(const GameDef& game, const SceneDef& scene) override;
};

class FixtureData : public GameDataSource {
public:
    FixtureData();
    const GameDef& game() const override { return game_; }
    std::shared_ptr<const SceneDef> loadScene(int id) override;

    GameDef game_;
    std::map<int, SceneDef> scenes;  // tests may change a scene before it loads
};

// Each test gets a fresh engine over the fixture data, a clean input state, and
// the log captured into logLines.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the engine (e.g. to give it a save store).
    void rebuild(SaveStore* saves = nullptr);
    Engine& engine() { return *engine_; }
    void start(int sceneId = kArena) { engine_->start(sceneId); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }
    int now() const { return static_cast<int>(engine_->stepCount()); }

    // The running scene's script and the Arena's probe actor with its behaviours.
    Script& sceneScript();
    Actor* actor(int sceneActorId) { return Script::getActor(sceneActorId); }
    ProbeScript& behaviour(Actor* a, const std::string& name);
    ActorType* type(int id) { return Script::getActorType(id); }

    // Whether a line of the log starts with `start`, or holds `part`.
    bool logged(const std::string& start) const;
    bool logHas(const std::string& part) const { return testsupport::logHas(logLines, part); }
    std::vector<std::string> traceSince(size_t from) const;

    FixtureData data;
    FakePhysics physics;
    std::vector<std::string> logLines;
    testsupport::LogCapture logCapture_{logLines};
    std::unique_ptr<Engine> engine_;
};

// The same with the Arena running and the trace of its start cleared.
class ArenaTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        start();
        trace().clear();
    }
};

}  // namespace tarvex::coretest
