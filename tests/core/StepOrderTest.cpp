// The order of one logic step, and the frame loop that runs the steps.

#include <sstream>
#include <string>

#include "Fixture.h"
#include "tests/TestNames.h"

namespace tarvex::coretest {
namespace {

using Strings = std::vector<std::string>;

class StepOrder : public CoreTest {};

// One listener of every phase, all with something to do in the same step.
TEST_F(StepOrder, EveryPhaseRunsInItsPlace) {
    initHooks()["SceneEvents_1"] = [](Script& s) {
        s.addMousePressedListener([] { note("mouse pressed"); });
        s.addAnyKeyPressedListener([](const KeyEvent&) { note("any key"); });
        s.runLater(10, [] { note("timer"); });
        s.addKeyStateListener(Value("up"), [](bool, bool) { note("key state"); });
        s.addWhenUpdatedListener(nullptr, [](double) { note("scene update 1"); });
        s.addWhenUpdatedListener(nullptr, [](double) { note("scene update 2"); });
        s.addWhenUpdatedListener(Script::getActor(2), [](double) { note("Box update"); });
        s.addSceneCollisionListener(kPlayers + GROUP_KEY_OFFSET, kCrates + GROUP_KEY_OFFSET,
                                    [](const Collision&) { note("pair listener"); });
    };
    initHooks()["ProbeA"] = [](Script& s) {
        s.addWhenUpdatedListener(nullptr, [](double) { note("Probe update (First)"); });
        s.addMouseOverActorListener(nullptr, [](MouseState) { note("Probe mouse over"); });
        s.addCollisionListener(nullptr, [](const Collision&) { note("Probe collision"); });
    };
    initHooks()["ActorEvents_2"] = [](Script& s) {
        s.addWhenUpdatedListener(nullptr, [](double) { note("Probe update (event script)"); });
    };
    start();
    physics.contacts = {Contact{actor(1), actor(2)}};
    physics.noteSteps = true;
    trace().clear();

    Input::keyDown(38);
    Input::mouseButton(true);
    engine().step();

    EXPECT_EQ(trace(), (Strings{"mouse pressed", "any key", "timer", "key state", "scene update 1", "scene update 2",
                                "physics", "Probe mouse over", "Probe collision", "pair listener",
                                "Probe update (First)", "Probe update (event script)", "Box update"}));
}

// Mouse, key-state and collision listeners run only in a step that has their event.
TEST_F(StepOrder, EventListenersRunOnlyWithTheirEvent) {
    initHooks()["SceneEvents_1"] = [](Script& s) {
        s.addMousePressedListener([] { note("mouse pressed"); });
        s.addMouseReleasedListener([] { note("mouse released"); });
        s.addKeyStateListener(Value("up"), [](bool p, bool r) { note(std::string("key state ") + (p ? "p" : "") + (r ? "r" : "")); });
        s.addCollisionListener(Script::getActor(2), [](const Collision&) { note("Box collision"); });
    };
    start();
    trace().clear();
    engine().step();
    EXPECT_TRUE(trace().empty());

    Input::mouseButton(true);
    engine().step();
    engine().step();  // held: no new event
    Input::mouseButton(false);
    Input::keyDown(38);
    engine().step();
    engine().step();
    Input::keyUp(38);
    physics.contacts = {Contact{actor(2), nullptr}};
    engine().step();
    EXPECT_EQ(trace(), (Strings{"mouse pressed", "mouse released", "key state p", "key state r", "Box collision"}));
}

// Actors take their turns in creation order; an actor created during the actor
// phase takes its first turn in the next step.
TEST_F(StepOrder, ActorsInCreationOrderNewOnesFromTheNextStep) {
    start();
    Script& scene = sceneScript();
    Actor* late = nullptr;
    scene.addWhenUpdatedListener(actor(3), [&](double) {
        note("Mover");
        if (!late) {
            late = Script::createRecycledActor(type(kBox), 0, 0, Script::FRONT);
            scene.addWhenUpdatedListener(late, [](double) { note("late Box"); });
        }
    });
    scene.addWhenUpdatedListener(actor(2), [](double) { note("Box"); });
    scene.addWhenUpdatedListener(actor(1), [](double) { note("Probe"); });
    trace().clear();
    engine().step();
    engine().step();
    EXPECT_EQ(trace(), (Strings{"Probe", "Box", "Mover", "Probe", "Box", "Mover", "late Box"}));
}

// Each collision goes to the actor's own listeners, then to the pair listeners
// that match it, whatever pair of keys (types or groups) they watch, in the order
// they were registered; one registered while an event is delivered hears the
// actor's next event.
TEST_F(StepOrder, PairListenersOfEveryKeyPairRunInRegistrationOrder) {
    start();
    Script& helper = *engine().sceneBehaviour("Helper");
    auto pair = [&](int key1, int key2, const std::string& name) {
        helper.addSceneCollisionListener(key1, key2, [name](const Collision& e) {
            note(name + " with " + e.otherActor->getType()->getName());
        });
    };
    const int players = kPlayers + GROUP_KEY_OFFSET, crates = kCrates + GROUP_KEY_OFFSET;
    helper.addCollisionListener(actor(1), [](const Collision& e) { note("own with " + e.otherActor->getType()->getName()); });
    pair(players, crates, "groups");
    pair(kProbe, kBox, "types");
    pair(players, kMover, "group and Mover");
    bool added = false;
    helper.addSceneCollisionListener(kProbe, crates, [&](const Collision&) {
        note("type and group");
        if (added) return;
        added = true;
        pair(kProbe, kMover, "added");
    });
    pair(crates, players, "Crates first");
    pair(players, kBox, "group and type");
    pair(kOthers + GROUP_KEY_OFFSET, crates, "not this pair");
    physics.contacts = {Contact{actor(1), actor(2)}, Contact{actor(1), actor(3)}};
    trace().clear();
    engine().step();
    EXPECT_EQ(trace(), (Strings{"own with Box", "groups with Box", "types with Box", "type and group",
                                "group and type with Box", "own with Mover", "group and Mover with Mover",
                                "added with Mover", "Crates first with Probe"}));
}

// A disabled behaviour's listeners, of every kind, do nothing until it is enabled
// again; the scripts rely on it and test their enabled flag in none of them. (Its
// repeating timers stop too, its one-shot timers do not: see the timer tests.)
TEST_F(StepOrder, ListenersOfADisabledScriptDoNothing) {
    start();
    Script& first = behaviour(actor(1), "First");
    Script& helper = *engine().sceneBehaviour("Helper");
    first.addWhenUpdatedListener(nullptr, [](double) { note("actor listener"); });
    first.addCollisionListener(nullptr, [](const Collision&) { note("collision listener"); });
    first.addMouseOverActorListener(nullptr, [](MouseState) { note("mouse-over listener"); });
    first.addWhenDrawingListener(nullptr, [](G&, double, double) { note("actor drawing listener"); });
    helper.addWhenUpdatedListener(nullptr, [](double) { note("scene listener"); });
    helper.addKeyStateListener(Value("up"), [](bool, bool) { note("key listener"); });
    helper.addAnyKeyPressedListener([](const KeyEvent&) { note("any key pressed"); });
    helper.addAnyKeyReleasedListener([](const KeyEvent&) { note("any key released"); });
    helper.addMousePressedListener([] { note("mouse pressed"); });
    helper.addMouseReleasedListener([] { note("mouse released"); });
    helper.addSceneCollisionListener(kPlayers + GROUP_KEY_OFFSET, kCrates + GROUP_KEY_OFFSET,
                                     [](const Collision&) { note("pair listener"); });
    helper.addWhenDrawingListener(nullptr, [](G&, double, double) { note("scene drawing listener"); });
    physics.contacts = {Contact{actor(1), actor(2)}};
    // The key and the mouse button go down (or come up), a step runs and a frame is drawn.
    auto stepWithEverything = [&](bool down) {
        if (down) Input::keyDown(38);
        else Input::keyUp(38);
        Input::mouseButton(down);
        engine().step();
        G g;
        engine().runDrawingListeners(g);
    };
    first.setEnabled(false);
    helper.setEnabled(false);
    trace().clear();
    stepWithEverything(true);
    stepWithEverything(false);
    EXPECT_EQ(trace(), Strings{});

    first.setEnabled(true);
    helper.setEnabled(true);
    const Strings everyStep = {"key listener",   "scene listener", "mouse-over listener",    "collision listener",
                               "pair listener",  "actor listener", "scene drawing listener", "actor drawing listener"};
    stepWithEverything(true);
    Strings expected = {"mouse pressed", "any key pressed"};
    expected.insert(expected.end(), everyStep.begin(), everyStep.end());
    EXPECT_EQ(trace(), expected);
    trace().clear();
    stepWithEverything(false);
    expected = {"mouse released", "any key released"};
    expected.insert(expected.end(), everyStep.begin(), everyStep.end());
    EXPECT_EQ(trace(), expected);
}

// --- the frame loop ------------------------------------------------------------------------

struct FrameCase {
    double elapsedMs;
    int steps;  // steps that frame runs
};

std::ostream& operator<<(std::ostream& os, const FrameCase& f) { return os << f.elapsedMs << " ms: " << f.steps; }

class FrameLoop : public CoreTest, public ::testing::WithParamInterface<std::vector<FrameCase>> {};

TEST_P(FrameLoop, StepsWhileMoreThanTenMillisecondsAreLeft) {
    start();
    int frame = 0;
    for (const FrameCase& f : GetParam()) {
        EXPECT_EQ(engine().frame(f.elapsedMs), f.steps) << "frame " << frame << " of " << f.elapsedMs << " ms";
        ++frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Carry, FrameLoop,
    ::testing::Values(
        // Exactly 10 ms left is not more than 10: it waits for the next frame.
        std::vector<FrameCase>{{10, 0}, {10, 1}, {0, 0}, {0.5, 1}},
        // 65 frames a second: the leftover carries over.
        std::vector<FrameCase>{{15.5, 1}, {15.5, 2}, {15.5, 1}, {15.5, 2}},
        // A long frame counts as 200 ms: 19 steps, 10 ms carried.
        std::vector<FrameCase>{{1000, 19}, {0, 0}, {1, 1}},
        std::vector<FrameCase>{{5, 0}, {5000, 20}, {0, 0}},
        // A clock that goes back runs nothing.
        std::vector<FrameCase>{{-50, 0}, {11, 1}}),
    // Named after the frames' lengths: "frames_15p5_15p5_15p5_15p5_ms", "frames_minus50_11_ms".
    [](const auto& info) {
        std::ostringstream name;
        name << "frames";
        for (const FrameCase& f : info.param) name << "_" << f.elapsedMs;
        std::string out;
        for (char c : name.str()) out += c == '.' ? std::string("p") : c == '-' ? std::string("minus") : std::string(1, c);
        return out + "_ms";
    });

}  // namespace
}  // namespace tarvex::coretest
