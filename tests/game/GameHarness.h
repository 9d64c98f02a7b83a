#pragma once
// GameHarness: the real game, headless, for game tests. It puts the game together
// as the program does (launch/Game.h) on the game data under assets/data with the
// headless devices, by default with the Box2D physics, a fixed random seed and no
// saved record; it queues the two fighters and their portraits where the match
// start puts them and starts a level scene; it presses controls through the same
// input path as a player and advances the game one 10 ms step at a time.
//
// Two things are watched for the tests on top of the game itself:
// - every actor that exists at the end of a step is logged once per life, with
//   its position, velocity, animation and layer at that moment (an actor made
//   and removed within one step is not seen);
// - every fighter (actor types of groups 4 and 5) carries one extra behaviour,
//   ahead of its own, that records the messages shouted to it.
// The engine's log goes into log(); with TARVEX_TEST_LOG set it is also printed
// when the harness ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameIds.h"
#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SaveRecord.h"
#include "engine/core/Script.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "launch/Game.h"

namespace tarvex {
// How test failures print a value.
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.toString(); }
}  // namespace tarvex

namespace tarvex::test {

struct Created {
    Actor* actor = nullptr;  // valid while the scene it was seen in runs
    int type = -1;
    std::uint64_t step = 0;  // the step at whose end the actor was first seen (0: the scene's start)
    double x = 0, y = 0, vx = 0, vy = 0;
    std::string animation;
    int layer = -1;  // the layer's id
};

struct Message {
    Actor* actor = nullptr;
    std::uint64_t step = 0;
    std::string name;
};

class GameHarness {
public:
    // What the game is built with besides the data and the headless devices.
    struct Setup {
        std::optional<std::uint32_t> seed = 20240229;  // nothing: the engine's own seed
        bool physics = true;
        std::string saveFolder{};  // where the saved record is kept; empty: none is kept
    };
    explicit GameHarness(std::uint32_t seed = 20240229);
    explicit GameHarness(const Setup& setup);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Queues the fighters of fighter choices `p1Choice` and `p2Choice` (1 to 10)
    // and their portraits where the match start puts them, and starts `sceneId`. A
    // choice of 0 leaves that player out.
    void startMatch(int sceneId, int p1Choice = 1, int p2Choice = 1);
    // Starts a scene with whatever is queued.
    void startScene(int sceneId);

    // --- time -----------------------------------------------------------------------
    void step(int steps = 1);
    void run(double ms) { step(static_cast<int>(ms / Engine::kStepMs + 0.5)); }
    std::uint64_t now() const { return engine_->stepCount(); }

    // --- input, as the keyboard gives it ------------------------------------------------
    void press(const std::string& control);
    void release(const std::string& control);
    void releaseAll();

    // --- the game --------------------------------------------------------------------------
    Engine& engine() const { return *engine_; }
    HeadlessPlatform& platform() { return platform_; }
    // The saved record's store, or nothing when the setup gave no folder.
    FileSaveStore* saveStore() const { return store_.get(); }
    // The first live member of group 4 (player 1) or 5 (player 2), or nothing.
    Actor* fighter(int player) const;
    Actor* gun(int player) const;
    std::vector<Actor*> live(int typeId) const;
    // Recycles every actor of the type (a crate that would get in a test's way).
    void removeAll(int typeId);
    static Value attr(const std::string& name) { return Engine::getGameAttribute(name); }
    static void setAttr(const std::string& name, const Value& v) { Engine::setGameAttribute(name, v); }
    static Value value(Actor* a, const std::string& behaviour, const std::string& attribute) {
        return a ? a->getValue(behaviour, attribute) : Value();
    }
    static void setValue(Actor* a, const std::string& behaviour, const std::string& attribute, const Value& v) {
        if (a) a->setValue(behaviour, attribute, v);
    }
    // Puts a fighter at (x, y) at rest and lets it settle on what is below.
    void placeFighter(int player, double x, double y, int settleSteps = 120);

    // --- what was watched ----------------------------------------------------------------------
    // Actors of the type first seen after step `since` (see above), oldest first.
    std::vector<Created> created(int typeId, std::uint64_t since = 0) const;
    // Every actor of the type seen so far, those of a scene's start included.
    std::vector<Created> everCreated(int typeId) const;
    std::vector<Message> messages(Actor* to, const std::string& name) const;
    // Sounds started on the audio device since the harness began.
    const std::vector<RecordingAudio::Play>& plays() const { return platform_.audioDevice.plays; }
    const std::vector<std::string>& log() const { return log_; }

private:
    void recordNewActors();

    HeadlessPlatform platform_;
    std::unique_ptr<FileSaveStore> store_;
    std::unique_ptr<launch::Game> game_;
    Engine* engine_ = nullptr;
    std::vector<Created> created_;
    std::set<std::pair<const Actor*, unsigned>> seen_;
    const SceneDef* seenScene_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace tarvex::test
