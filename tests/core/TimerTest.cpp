// Timers: a timer of n ms started during step k runs in the timer phase of step
// k + m, m the smallest whole number with 10 m >= n; periodic ones then every m
// steps; bound ones die with their actor's life; all die with the scene.

#include <limits>

#include "Fixture.h"
#include "tests/TestNames.h"

namespace tarvex::coretest {
namespace {

using Steps = std::vector<int>;

// Plants a callback in one phase of one step with atStep, then brings the engine there with
// stepTo, so that a test can see how the place where a timer is made decides the step it runs in.
class Timers : public ArenaTest {
protected:
    // Runs `fn` once, in step `k`, from the given phase.
    void atStep(const std::string& phase, int k, std::function<void()> fn) {
        Script& s = sceneScript();
        // A listener is called again in later steps, so `once` waits for step k and then shuts
        // itself with `done`. The flag lives in the copy the listener holds, hence the mutable
        // lambdas around it.
        auto once = [this, k, fn, done = false]() mutable {
            if (!done && now() == k) {
                done = true;
                fn();
            }
        };
        if (phase == "timer") s.runLater(10.0 * k, once);  // started before step 1: due in step k
        else if (phase == "scene") s.addWhenUpdatedListener(nullptr, [once](double) mutable { once(); });
        else if (phase == "actor") s.addWhenUpdatedListener(actor(1), [once](double) mutable { once(); });
        else if (phase == "key state") {
            s.addKeyStateListener(Value("up"), [once](bool, bool) mutable { once(); });
            // Kept for stepTo, which has to press the key just before step k. There is one slot,
            // so a second key state call would replace the first.
            keyStep_ = k;
        } else FAIL() << "no phase " << phase;
    }

    // `last` is an absolute step number, unlike the count given to steps(). The key goes down
    // while now() is still k - 1, so the key listener hears it in step k.
    void stepTo(int last) {
        while (now() < last) {
            if (now() + 1 == keyStep_) Input::keyDown(38);
            engine().step();
        }
    }

    // No step has the number -1, so no key is pressed until atStep sets one.
    int keyStep_ = -1;
};

struct DelayCase {
    const char* phase;
    double ms;
    int steps;
};

std::ostream& operator<<(std::ostream& os, const DelayCase& c) { return os << c.phase << " " << c.ms; }

class TimerDelay : public Timers, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TimerDelay, RunsInTheStepTheDelayGives) {
    const DelayCase& c = GetParam();
    const int k = 3;
    Steps ran;
    atStep(c.phase, k, [&] { sceneScript().runLater(c.ms, [&] { ran.push_back(now()); }); });
    // The extra 12 steps would show a one-shot that repeats: for 75 ms it would run in step 11 and
    // again in step 19, and stepping goes on to 23.
    stepTo(k + c.steps + 12);
    EXPECT_EQ(ran, Steps{k + c.steps}) << c.ms << " ms started in the " << c.phase << " phase of step " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Delays, TimerDelay,
    ::testing::Values(DelayCase{"scene", 75, 8}, DelayCase{"actor", 75, 8}, DelayCase{"timer", 75, 8},
                      DelayCase{"key state", 75, 8}, DelayCase{"scene", 80, 8}, DelayCase{"scene", 81, 9},
                      DelayCase{"scene", 10, 1}, DelayCase{"scene", 1, 1}, DelayCase{"actor", 250, 25},
                      DelayCase{"scene", 2000, 200},
                      // Made in the timer phase: not in that same phase, even when already due.
                      DelayCase{"timer", 0, 1}, DelayCase{"timer", 10, 1}),
    [](const auto& info) {
        return testnames::testName(info.param.phase) + "_" + std::to_string(static_cast<int>(info.param.ms)) + "ms";
    });

TEST_F(Timers, TimersOfTheSceneStartRunFromItsFirstStep) {
    Steps ran;
    initHooks()["SceneEvents_2"] = [&](Script& s) { s.runLater(30, [&] { ran.push_back(now()); }); };
    Script::switchScene(kMenu, nullptr, nullptr);
    engine().step();  // the scene loads at the end of step 1
    const int loaded = now();
    steps(10);
    // A timer made while the scene loads at the end of step 1 counts as started in step 1, so 30
    // ms gives 1 + 3 = 4.
    EXPECT_EQ(ran, Steps{loaded + 3});
}

TEST_F(Timers, PeriodicFirstRunsAfterOneIntervalThenEveryInterval) {
    Steps every30, every75;
    atStep("scene", 2, [&] {
        sceneScript().runPeriodically(30, [&] { every30.push_back(now()); });
        sceneScript().runPeriodically(75, [&] { every75.push_back(now()); });
    });
    stepTo(27);
    EXPECT_EQ(every30, (Steps{5, 8, 11, 14, 17, 20, 23, 26}));
    // The interval is rounded up once, to 8 steps, and then repeated: 2 + 8 = 10, then 18 and 26.
    // Rounding the running total instead would put the second run in step 17, as 150 ms is 15
    // steps.
    EXPECT_EQ(every75, (Steps{10, 18, 26}));
}

TEST_F(Timers, DisabledScriptStopsItsPeriodicTimersButNotOneShots) {
    Steps periodic, oneShot;
    Script& second = behaviour(actor(1), "Second");
    second.runPeriodically(20, [&] { periodic.push_back(now()); });
    second.runLater(40, [&] { oneShot.push_back(now()); });
    steps(2);
    second.setEnabled(false);
    steps(4);
    second.setEnabled(true);
    steps(2);
    // The runs due in steps 4 and 6 fall while the script is disabled and are not made up for in
    // step 7; the next one comes in step 8.
    EXPECT_EQ(periodic, (Steps{2, 8}));
    EXPECT_EQ(oneShot, Steps{4});
}

TEST_F(Timers, DueInTheSameStepRunInCreationOrder) {
    atStep("scene", 1, [&] {
        sceneScript().runPeriodically(20, [] { note("periodic 20 (first made)"); });
    });
    atStep("scene", 2, [&] {
        sceneScript().runLater(40, [] { note("A 40"); });
        sceneScript().runLater(31, [] { note("B 31"); });
        sceneScript().runLater(35, [] { note("C 35"); });
        sceneScript().runLater(50, [] { note("D 50"); });
    });
    stepTo(7);
    // The periodic timer is due in steps 3, 5 and 7. A, B and C round up to 4 steps each and meet
    // in step 6 despite their different delays. In step 7 the periodic one still goes before D, so
    // running again does not move it behind younger timers.
    EXPECT_EQ(trace(), (std::vector<std::string>{"periodic 20 (first made)", "periodic 20 (first made)", "A 40",
                                                 "B 31", "C 35", "periodic 20 (first made)", "D 50"}));
}

TEST_F(Timers, TimerMadeByATimerRunsInALaterStep) {
    Steps inner;
    atStep("timer", 4, [&] {
        sceneScript().runLater(0, [&] { inner.push_back(now()); });
        sceneScript().runPeriodically(10, [&] { inner.push_back(-now()); });
    });
    stepTo(6);
    EXPECT_EQ(inner, (Steps{5, -5, -6}));
}

TEST_F(Timers, DelayBeyondTheStepCounterNeverComesDue) {
    // Longer than a step count in an int can hold; such a timer must wait, not fire at once.
    for (double ms : {3e10, 1e300, std::numeric_limits<double>::infinity()}) {
        Steps ran;
        sceneScript().runLater(ms, [&] { ran.push_back(now()); });
        sceneScript().runPeriodically(ms, [&] { ran.push_back(-now()); });
        steps(20);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(ran.empty()) << ms << " ms ran in step " << ran.front();
    }
}

// --- timers bound to an actor -----------------------------------------------------------

enum class Fate { StaysAlive, Recycled, RecycledAndReused, Dead };

struct BoundCase {
    const char* name;
    Fate fate;
    bool periodic;
    Steps expected;
};

std::ostream& operator<<(std::ostream& os, const BoundCase& c) { return os << c.name; }

class BoundTimer : public Timers, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundTimer, DroppedOnceItsActorIsNotAlive) {
    const BoundCase& c = GetParam();
    Actor* box = Script::createRecycledActor(type(kBox), 0, 0, Script::FRONT);
    Steps ran;
    auto body = [&] { ran.push_back(now()); };
    if (c.periodic) sceneScript().runPeriodically(20, body, box);
    else sceneScript().runLater(50, body, box);
    // Three steps put the actor's fate between the runs: the periodic timer has run in step 2, the
    // one-shot is still waiting for step 5.
    steps(3);
    switch (c.fate) {
    case Fate::StaysAlive: break;
    case Fate::Recycled: Script::recycleActor(box); break;
    case Fate::RecycledAndReused:
        Script::recycleActor(box);
        // The case needs the same pointer back: it shows that a timer belongs to one life of the
        // actor and not to its address.
        ASSERT_EQ(Script::createRecycledActor(type(kBox), 0, 0, Script::FRONT), box) << "the pool gives it back";
        break;
    case Fate::Dead: box->dead = true; break;
    }
    steps(5);
    EXPECT_EQ(ran, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Fates, BoundTimer,
    ::testing::Values(BoundCase{"alive", Fate::StaysAlive, false, {5}},
                      BoundCase{"recycled", Fate::Recycled, false, {}},
                      BoundCase{"recycled, reused", Fate::RecycledAndReused, false, {}},
                      BoundCase{"dead", Fate::Dead, false, {}},
                      BoundCase{"periodic, alive", Fate::StaysAlive, true, {2, 4, 6, 8}},
                      BoundCase{"periodic, recycled", Fate::Recycled, true, {2}},
                      BoundCase{"periodic, recycled, reused", Fate::RecycledAndReused, true, {2}}),
    testnames::ByName());

TEST_F(Timers, BoundTimerOfAnActorRecycledEarlierInTheTimerPhaseIsDropped) {
    Actor* box = Script::createRecycledActor(type(kBox), 0, 0, Script::FRONT);
    Steps ran;
    sceneScript().runLater(30, [&] { Script::recycleActor(box); });
    // Both timers are due in step 3 and run in creation order, so the box is already recycled when
    // this one's turn comes. Checking actors once at the start of the phase would let it run.
    sceneScript().runLater(30, [&] { ran.push_back(now()); }, box);
    steps(5);
    EXPECT_TRUE(ran.empty());
}

TEST_F(Timers, AllDroppedWhenTheSceneChanges) {
    Steps ran;
    Actor* probe = actor(1);
    Script& first = behaviour(probe, "First");
    atStep("scene", 1, [&] {
        sceneScript().runLater(20, [&] { ran.push_back(1); });
        sceneScript().runPeriodically(10, [&] { ran.push_back(2); });
        first.runLater(20, [&] { ran.push_back(3); }, probe);
        first.runLater(20, [&] { ran.push_back(4); });
        // The switch is asked for in the step that makes the timers, before the earliest of them
        // is due in step 2. The numbers 1 to 4 tell which timer ran if one does.
        Script::switchScene(kMenu, nullptr, nullptr);
    });
    stepTo(10);
    EXPECT_EQ(Script::getCurrentSceneName(), "Menu");
    EXPECT_TRUE(ran.empty());
    // Dropped timers must leave the engine's count as well, not just stay silent.
    EXPECT_EQ(engine().pendingTimers(), 0u);
}

}  // namespace
}  // namespace tarvex::coretest
