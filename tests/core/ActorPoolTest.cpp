// Recycling and the per-type pools: a recycled actor's listeners go at once, a
// reused actor starts a new life with nothing of the old one, the lists of a
// type or group hold the scene's actors in creation order, and an actor that has
// gone far off the screen is recycled.

#include "Fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "tests/TestNames.h"

namespace tarvex::coretest {
namespace {

using Strings = std::vector<std::string>;

std::vector<Actor*> alive(const std::vector<Actor*>& list) {
    std::vector<Actor*> out;
    for (Actor* a : list)
        if (a && a->isAlive()) out.push_back(a);
    return out;
}

// Who recycles the probe, in the step where it has a mouse-over, two collision
// events' worth of listeners, a pair listener and two per-step listeners to run.
enum class RecycledBy { None, SceneListener, MouseOver, FirstCollisionListener, FirstUpdateListener };

struct RecycleCase {
    const char* name;
    RecycledBy by;
    Strings sameStep;
};

std::ostream& operator<<(std::ostream& os, const RecycleCase& c) { return os << c.name; }

class RecycleMidStep : public CoreTest, public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(RecycleMidStep, ListenersOfTheRecycledActorStopAtOnce) {
    const RecycleCase& c = GetParam();
    initHooks()["ProbeA"] = [&c](Script& s) {
        Actor* self = static_cast<ActorScript&>(s).actor;
        auto recycleIf = [self, &c](RecycledBy who) {
            if (c.by == who) Script::recycleActor(self);
        };
        s.addMouseOverActorListener(nullptr, [=](MouseState) {
            note("mouse over");
            recycleIf(RecycledBy::MouseOver);
        });
        s.addCollisionListener(nullptr, [=](const Collision&) {
            note("collision 1");
            recycleIf(RecycledBy::FirstCollisionListener);
        });
        s.addCollisionListener(nullptr, [](const Collision&) { note("collision 2"); });
        s.addWhenUpdatedListener(nullptr, [=](double) {
            note("update 1");
            recycleIf(RecycledBy::FirstUpdateListener);
        });
        s.addWhenUpdatedListener(nullptr, [](double) { note("update 2"); });
        s.addWhenDrawingListener(nullptr, [](G&, double, double) { note("draw"); });
    };
    initHooks()["SceneEvents_1"] = [&c](Script& s) {
        s.addWhenUpdatedListener(nullptr, [&c](double) {
            if (c.by == RecycledBy::SceneListener) Script::recycleActor(Script::getActor(1));
        });
        s.addSceneCollisionListener(kPlayers + GROUP_KEY_OFFSET, kCrates + GROUP_KEY_OFFSET,
                                    [](const Collision&) { note("pair"); });
    };
    start();
    physics.contacts = {Contact{actor(1), actor(2)}};
    trace().clear();
    engine().step();
    EXPECT_EQ(trace(), c.sameStep) << c.name;

    trace().clear();
    engine().step();
    G g;
    engine().runDrawingListeners(g);
    if (c.by == RecycledBy::None) {
        EXPECT_EQ(trace().size(), 7u);
    } else {
        EXPECT_EQ(trace(), Strings{}) << c.name << ": a listener outlived its actor";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RecycleMidStep,
    ::testing::Values(
        RecycleCase{"not recycled", RecycledBy::None,
                    {"mouse over", "collision 1", "collision 2", "pair", "update 1", "update 2"}},
        RecycleCase{"by a scene listener", RecycledBy::SceneListener, {}},
        RecycleCase{"by its mouse-over listener", RecycledBy::MouseOver, {"mouse over"}},
        RecycleCase{"by its first collision listener", RecycledBy::FirstCollisionListener,
                    {"mouse over", "collision 1"}},
        RecycleCase{"by its first per-step listener", RecycledBy::FirstUpdateListener,
                    {"mouse over", "collision 1", "collision 2", "pair", "update 1"}}),
    testnames::ByName());

class Pools : public ArenaTest {
protected:
    Actor* newBox(double x = 0, double y = 0) { return Script::createRecycledActor(type(kBox), x, y, Script::FRONT); }
};

TEST_F(Pools, RecyclingMarksTheActorAndASecondRecycleDoesNothing) {
    Actor* a = newBox();
    Script::recycleActor(a);
    EXPECT_TRUE(a->recycled);
    EXPECT_FALSE(a->isAlive());
    Script::recycleActor(a);  // must not put it in the pool twice
    Script::recycleActor(nullptr);
    Actor* first = newBox();
    Actor* second = newBox();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    EXPECT_TRUE(first->isAlive());
    EXPECT_TRUE(second->isAlive());
}

// Nothing is made of a type the game data lacks, and the warning names the type
// the script asked for; a missing type that was not asked for by number says so.
TEST_F(Pools, AnUnknownTypeMakesNothingAndTheWarningNamesIt) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"recycled actor", [] { Script::createRecycledActor(Script::getActorType(9999), 0, 0, Script::FRONT); },
         "Warning: createRecycledActor: the game data has no actor type 9999; nothing was made"},
        {"actor of the next scene", [] { Script::createActorInNextScene(Script::getActorType(4242), 0, 0, Script::FRONT); },
         "Warning: createActorInNextScene: the game data has no actor type 4242; nothing was made"},
        {"no type, the last asked for was there",
         [] {
             Script::getActorType(9999);
             Script::getActorType(kBox);
             Script::createRecycledActor(nullptr, 0, 0, Script::FRONT);
         },
         "Warning: createRecycledActor called with no actor type; nothing was made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        Log::resetOnce();
        const std::size_t live = engine().actors().size();
        c.make();
        EXPECT_EQ(engine().actors().size(), live);
        EXPECT_EQ(logLines, std::vector<std::string>{c.warning});
    }
}

TEST_F(Pools, TweenTooLongForTheStepCounterDoesNotJumpToItsEnd) {
    Actor* a = newBox(5, 5);
    a->moveTo(300, 300, 1e9);  // 1e11 steps: longer than an int counts
    a->growTo(2, 3, 1e9);
    steps(3);
    EXPECT_LT(a->getX(), 6);
    EXPECT_LT(a->getScaleX(), 1.1);
}

TEST_F(Pools, ActorsMadeByADrawingListenerLeaveTheDrawingPassIntact) {
    bool made = false;
    sceneScript().addWhenDrawingListener(actor(1), [&](G&, double, double) {
        if (made) return;
        made = true;
        for (int i = 0; i < 64; ++i) newBox(i, i);  // the actor list grows (and moves) mid-pass
    });
    int others = 0;
    sceneScript().addWhenDrawingListener(actor(2), [&](G&, double, double) { ++others; });
    sceneScript().addWhenDrawingListener(actor(3), [&](G&, double, double) { ++others; });
    G g;
    engine().runDrawingListeners(g);
    EXPECT_EQ(others, 2);
}

// A picture taken of an actor, and a copy made of it, keep the frame the actor
// showed then: the actor going on to another animation and frame, or back to its
// pool, changes neither.
TEST_F(Pools, APictureOfAnActorAndItsCopyKeepTheFrameItShowed) {
    Actor* a = newBox();
    a->setAnimation("run");
    a->setCurrentFrame(2);
    std::shared_ptr<BitmapData> picture = Script::getImageForActor(a);
    std::shared_ptr<BitmapData> copy = Script::copyImage(picture);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), picture.get()) << "a picture of its own";

    a->setAnimation("idle");
    a->setCurrentFrame(0);
    Script::recycleActor(a);
    for (const auto& p : {picture, copy}) {
        EXPECT_EQ(p->image, engine().animationImage(type(kBox)->def().spriteId, "run"));
        EXPECT_EQ(p->x, 60) << "frame 2 of the 30 px wide frames";
        EXPECT_EQ(p->width, 30);
        EXPECT_EQ(p->height, 12);
    }
    EXPECT_EQ(Script::copyImage(nullptr), nullptr);
}

TEST_F(Pools, AReusedActorHasNothingOfItsEarlierLife) {
    Actor* a = newBox(5, 5);
    a->setAnimation(std::string("run"));
    a->setCurrentFrame(2);
    a->setFilter({Script::createTintFilter(0x666666, 0.95)});
    a->growTo(2, 3, 0);
    a->setXVelocity(4);
    a->setYVelocity(-2);
    a->setAngularVelocity(1);
    a->disableActorDrawing();
    a->setAlpha(0.5);
    a->anchorToScreen();
    a->moveTo(300, 300, 1.0);
    int oldListener = 0;
    sceneScript().addWhenUpdatedListener(a, [&](double) { ++oldListener; });
    sceneScript().addMouseOverActorListener(a, [&](MouseState) { ++oldListener; });
    sceneScript().addCollisionListener(a, [&](const Collision&) { ++oldListener; });
    engine().step();
    ASSERT_EQ(oldListener, 2);
    Script::recycleActor(a);

    Actor* b = Script::createRecycledActor(type(kBox), 40, 60, Script::MIDDLE);
    ASSERT_EQ(b, a);
    physics.contacts = {Contact{b, nullptr}};
    oldListener = 0;
    steps(3);
    EXPECT_EQ(oldListener, 0);
    EXPECT_EQ(b->getAnimation(), "idle");
    EXPECT_EQ(b->getCurrentFrame(), 0);
    EXPECT_FALSE(b->tint().has_value());
    EXPECT_EQ(b->getScaleX(), 1);
    EXPECT_EQ(b->getScaleY(), 1);
    EXPECT_EQ(b->getXVelocity(), 0);
    EXPECT_EQ(b->getYVelocity(), 0);
    EXPECT_EQ(b->getAngularVelocity(), 0);
    EXPECT_TRUE(b->isDrawingEnabled());
    EXPECT_EQ(b->getAlpha(), 1);
    EXPECT_FALSE(b->isAnchoredToScreen());
    EXPECT_EQ(b->getX(), 40);  // the old move tween is gone
    EXPECT_EQ(b->getY(), 60);
    EXPECT_EQ(b->getWidth(), 20);
    EXPECT_EQ(b->getLayerID(), 1);
    EXPECT_FALSE(b->recycled);
    EXPECT_FALSE(b->dead);
}

TEST_F(Pools, AReusedActorGetsNewBehavioursThatStartAgain) {
    Actor* p = Script::createRecycledActor(type(kProbe), 1, 2, Script::FRONT);
    behaviour(p, "First")._Label = "changed in the first life";
    int oldListener = 0;
    behaviour(p, "First").addWhenUpdatedListener(nullptr, [&](double) { ++oldListener; });
    Script::recycleActor(p);
    EXPECT_EQ(p->getBehaviour("First"), nullptr);
    trace().clear();

    Actor* q = Script::createRecycledActor(type(kProbe), 3, 4, Script::FRONT);
    ASSERT_EQ(q, p);
    EXPECT_EQ(trace(), (Strings{"init First @3", "init Second @3", "init ActorEvents_2 @3"}));
    EXPECT_EQ(behaviour(q, "First")._Label, "from data");
    steps(2);
    EXPECT_EQ(oldListener, 0);
}

TEST_F(Pools, ListsOfATypeAndAGroupKeepCreationOrder) {
    Actor* placed = actor(2);
    Actor* b1 = newBox();
    Actor* b2 = newBox();
    Actor* b3 = newBox();
    const auto& ofType = Script::getActorsOfType(type(kBox));
    const auto& ofGroup = Script::getActorGroup(kCrates)->list;
    EXPECT_EQ(ofType, (std::vector<Actor*>{placed, b1, b2, b3}));
    EXPECT_EQ(ofGroup, ofType);

    Script::recycleActor(b1);
    engine().step();
    Actor* b4 = newBox();  // b1's pool slot, a new creation
    ASSERT_EQ(b4, b1);
    EXPECT_EQ(alive(ofType), (std::vector<Actor*>{placed, b2, b3, b4}));
    EXPECT_EQ(alive(ofGroup), (std::vector<Actor*>{placed, b2, b3, b4}));
    EXPECT_EQ(std::count(ofType.begin(), ofType.end(), b4), 1);
    EXPECT_EQ(alive(Script::getActorsOfType(type(kProbe))), std::vector<Actor*>{actor(1)});
}

// A list walked by index while an actor is recycled and its slot reused: each
// actor is met once, and entries that are not alive are the caller's to skip.
TEST_F(Pools, RecycleAndReuseInTheSameStepListsTheActorOnce) {
    Actor* b1 = newBox();
    Actor* b2 = newBox();
    std::vector<Actor*> seen;
    sceneScript().addWhenUpdatedListener(nullptr, [&](double) {
        if (now() != 1) return;
        Script::recycleActor(b1);
        Actor* again = newBox(7, 7);
        EXPECT_EQ(again, b1);
        const auto& list = Script::getActorsOfType(type(kBox));
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->isAlive()) seen.push_back(list[i]);
    });
    engine().step();
    EXPECT_EQ(seen, (std::vector<Actor*>{actor(2), b2, b1}));
}

// Every live actor takes its turn, also when a listener recycles an actor that
// has had its turn and the pool hands the same actor out again.
TEST_F(Pools, ReuseDuringTheActorPhaseSkipsNoActorsTurn) {
    Actor* early = newBox();   // after the placed Probe, Box and Mover
    Actor* maker = newBox();
    Actor* later = newBox();
    Strings turns;
    Script& scene = sceneScript();
    scene.addWhenUpdatedListener(early, [&](double) { turns.push_back("early"); });
    scene.addWhenUpdatedListener(maker, [&](double) {
        turns.push_back("maker");
        if (now() == 1) {
            Script::recycleActor(early);
            EXPECT_EQ(newBox(), early);
        }
    });
    scene.addWhenUpdatedListener(later, [&](double) { turns.push_back("later"); });
    scene.addWhenUpdatedListener(actor(3), [&](double) { turns.push_back("Mover"); });
    engine().step();
    EXPECT_EQ(turns, (Strings{"Mover", "early", "maker", "later"}));
    turns.clear();
    engine().step();
    EXPECT_EQ(turns, (Strings{"Mover", "maker", "later"}));
}

// A scene-wide listener made by an actor's behaviour goes with that actor.
TEST_F(Pools, PairListenerOfAnActorsBehaviourGoesWithTheActor) {
    Actor* probe = actor(1);
    int calls = 0;
    behaviour(probe, "First")
        .addSceneCollisionListener(kOthers + GROUP_KEY_OFFSET, kCrates + GROUP_KEY_OFFSET,
                                   [&](const Collision&) { ++calls; });
    physics.contacts = {Contact{actor(3), actor(2)}};
    engine().step();
    EXPECT_EQ(calls, 1);
    Script::recycleActor(probe);
    steps(2);
    EXPECT_EQ(calls, 1);
}

// Where a box (20 x 10, on an 832 x 576 screen and scene) is left, and whether it
// is still there after a step: past the sides or the bottom by more than the margin
// it goes; above the scene only when a whole screen above.
enum class Kept { Plain, AlwaysSimulated, AnchoredToScreen };
struct FarCase {
    const char* name;
    double x, y;
    Kept kept;
    bool stays;
};
std::ostream& operator<<(std::ostream& os, const FarCase& c) { return os << c.name; }

constexpr double kMargin = Engine::kCullMargin;
class FarActors : public Pools, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarActors, AreRecycledPastTheSidesAndBottomBySmallMarginAndAboveByAScreen) {
    const FarCase& c = GetParam();
    Actor* a = newBox(c.x, c.y);
    if (c.kept == Kept::AlwaysSimulated) a->makeAlwaysSimulate();
    if (c.kept == Kept::AnchoredToScreen) a->anchorToScreen();
    engine().step();
    EXPECT_EQ(a->isAlive(), c.stays);
}

INSTANTIATE_TEST_SUITE_P(
    Pools, FarActors,
    ::testing::Values(FarCase{"within the margin on the left", -20 - kMargin + 1, 100, Kept::Plain, true},
                      FarCase{"past the margin on the left", -20 - kMargin - 1, 100, Kept::Plain, false},
                      FarCase{"within the margin on the right", 832 + kMargin - 1, 100, Kept::Plain, true},
                      FarCase{"past the margin on the right", 832 + kMargin + 1, 100, Kept::Plain, false},
                      FarCase{"within the margin below", 100, 576 + kMargin - 1, Kept::Plain, true},
                      FarCase{"past the margin below", 100, 576 + kMargin + 1, Kept::Plain, false},
                      FarCase{"above, within a screen", 100, -500, Kept::Plain, true},
                      FarCase{"a screen above", 100, -10 - 576 - 1, Kept::Plain, false},
                      FarCase{"always simulated, a screen off the right", 832 + 900, 100, Kept::AlwaysSimulated, true},
                      FarCase{"anchored to the screen, off the left", -500, 100, Kept::AnchoredToScreen, true}),
    testnames::ByName());

// What is scheduled for an actor still happens: off the screen it stays until its
// last task has run (a grenade's fuse), then goes at the end of that step.
TEST_F(Pools, AnActorOffTheScreenStaysUntilItsTasksHaveRun) {
    Actor* a = newBox(832 + kMargin + 50, 100);
    bool ran = false;
    sceneScript().runLater(50, [&] { ran = a->isAlive(); }, a);
    steps(4);
    EXPECT_TRUE(a->isAlive());
    steps(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(a->isAlive());

    // A whole screen away it goes at once, whatever is scheduled.
    Actor* far = newBox(832 + 900, 100);
    sceneScript().runLater(50, [] {}, far);
    engine().step();
    EXPECT_FALSE(far->isAlive());
}

// Tasks of an actor's earlier life count for nothing in its next one, neither
// while they wait nor when they are dropped.
TEST_F(Pools, TasksOfAnEarlierLifeCountForNothingInTheNext) {
    Actor* a = newBox(100, 100);
    sceneScript().runLater(1000, [] {}, a);
    Script::recycleActor(a);
    Actor* again = newBox(-20 - kMargin - 10, 100);
    ASSERT_EQ(again, a);
    engine().step();
    EXPECT_FALSE(again->isAlive());

    Actor* b = newBox(100, 100);
    sceneScript().runLater(20, [] {}, b);
    sceneScript().runPeriodically(20, [] {}, b);
    Script::recycleActor(b);
    Actor* reused = newBox(-20 - kMargin - 10, 100);
    ASSERT_EQ(reused, b);
    bool ran = false;
    sceneScript().runLater(50, [&] { ran = true; }, reused);
    steps(3);  // the earlier life's two are dropped in the second step
    EXPECT_TRUE(reused->isAlive());
    steps(2);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(reused->isAlive());
}

}  // namespace
}  // namespace tarvex::coretest
