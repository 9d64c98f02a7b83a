// Scene start order, scene switches with and without transitions, and the
// switches that are dropped.

#include "Fixture.h"

#include <algorithm>
#include <optional>
#include "tests/TestNames.h"

namespace tarvex::coretest {
namespace {

using Strings = std::vector<std::string>;
using Steps = std::vector<int>;

std::vector<double> xs(const std::vector<Actor*>& list) {
    std::vector<double> out;
    for (Actor* a : list)
        if (a->isAlive()) out.push_back(a->getX());
    return out;
}

class SceneStart : public CoreTest {};

// Placed actors, then queued ones, all in their lists before any init; then
// the actors' scripts in creation order; then scene behaviours and scene script.
TEST_F(SceneStart, EveryActorExistsBeforeAnyStartsAndTheSceneScriptsStartLast) {
    struct Seen {
        size_t probes, boxes, movers, players, crates;
        std::string scene;
    };
    std::optional<Seen> firstInit;
    initHooks()["ProbeA"] = [&](Script&) {
        if (firstInit) return;
        firstInit = Seen{xs(Script::getActorsOfType(Script::getActorType(kProbe))).size(),
                         xs(Script::getActorsOfType(Script::getActorType(kBox))).size(),
                         xs(Script::getActorsOfType(Script::getActorType(kMover))).size(),
                         xs(Script::getActorGroup(kPlayers)->list).size(),
                         xs(Script::getActorGroup(kCrates)->list).size(), Script::getCurrentSceneName()};
    };
    start(kMenu);
    Script::createActorInNextScene(type(kProbe), 300, 0, Script::FRONT);
    Script::createActorInNextScene(type(kBox), 400, 0, Script::BACK);
    Script::switchScene(kArena, nullptr, nullptr);
    trace().clear();
    engine().step();

    EXPECT_EQ(trace(), (Strings{"init First @10", "init Second @10", "init ActorEvents_2 @10", "init ActorEvents_3 @200",
                                "init First @300", "init Second @300", "init ActorEvents_2 @300", "init Sceneselect",
                                "init Helper", "init SceneEvents_1"}));
    ASSERT_TRUE(firstInit.has_value());
    EXPECT_EQ(firstInit->probes, 2u);
    EXPECT_EQ(firstInit->boxes, 2u);
    EXPECT_EQ(firstInit->movers, 1u);
    EXPECT_EQ(firstInit->players, 2u);
    EXPECT_EQ(firstInit->crates, 2u);
    EXPECT_EQ(firstInit->scene, "Arena") << "the new name from the first actor's start";
    EXPECT_EQ(xs(Script::getActorsOfType(type(kBox))), (std::vector<double>{100, 400}));
    EXPECT_EQ(xs(Script::getActorGroup(kPlayers)->list), (std::vector<double>{10, 300}));
    EXPECT_EQ(Script::getActor(2)->getX(), 100);

    // The queue is used once.
    Script::switchScene(kArena, nullptr, nullptr);
    engine().step();
    EXPECT_EQ(xs(Script::getActorsOfType(type(kBox))), std::vector<double>{100});
}

// A placed actor recycled by an earlier actor's start never starts; when the pool
// hands it out again at once, its new life starts exactly once.
TEST_F(SceneStart, AnActorRecycledBeforeItsStartIsNotStartedAsPlaced) {
    initHooks()["ProbeA"] = [](Script&) {
        Script::recycleActor(Script::getActor(3));
        Script::createRecycledActor(Script::getActorType(kMover), 77, 0, Script::FRONT);
    };
    start();
    EXPECT_EQ(trace(), (Strings{"init First @10", "init ActorEvents_3 @77", "init Second @10", "init ActorEvents_2 @10",
                                "init Sceneselect", "init Helper", "init SceneEvents_1"}));
}

// Bad data for a scene switched to ends the game as bad data at the start does:
// the step throws with the file and line; the scene that ran is left as it was.
TEST_F(SceneStart, BadSceneDataOnASwitchEndsTheGameNamingTheFile) {
    start();
    data.scenes.erase(kEmpty);
    Script::switchScene(kEmpty, nullptr, nullptr);
    try {
        engine().step();
        ADD_FAILURE() << "the step goes on";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not load scene 3: scene-3.xml: no such scene");
    }
    EXPECT_EQ(Script::getCurrentSceneName(), "Arena");
    EXPECT_FALSE(Script::isTransitioning());
}

// --- switches --------------------------------------------------------------------------------

class Switches : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        initHooks()["ProbeA"] = [this](Script& s) {
            s.addWhenUpdatedListener(nullptr, [this](double) { note("old actor " + std::to_string(now())); });
        };
        initHooks()["SceneEvents_2"] = [this](Script& s) {
            note("Menu starts in step " + std::to_string(now()) + " as " + Script::getCurrentSceneName());
            s.addWhenUpdatedListener(nullptr, [this](double) {
                note("Menu " + std::to_string(now()));
                menuTransitioning.push_back(Script::isTransitioning());
            });
        };
        start();
    }
    std::vector<bool> menuTransitioning;
};

struct ImmediateCase {
    const char* name;
    std::optional<double> leave, enter;  // seconds; nothing: no transition
};

std::ostream& operator<<(std::ostream& os, const ImmediateCase& c) { return os << c.name; }

class ImmediateSwitch : public Switches, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(ImmediateSwitch, LoadsAtTheEndOfTheCurrentStep) {
    const ImmediateCase& c = GetParam();
    std::optional<bool> transitioningAtCall;
    sceneScript().addWhenUpdatedListener(nullptr, [&](double) {
        if (now() != 2) return;
        Script::switchScene(kMenu, c.leave ? Script::createFadeOut(*c.leave) : nullptr,
                            c.enter ? Script::createFadeIn(*c.enter) : nullptr);
        transitioningAtCall = Script::isTransitioning();
        Script::createActorInNextScene(Script::getActorType(kBox), 7, 7, Script::FRONT);
        note("asked in " + Script::getCurrentSceneName());
    });
    trace().clear();
    steps(3);
    EXPECT_EQ(trace(), (Strings{"old actor 1", "asked in Arena", "old actor 2", "init SceneEvents_2",
                                "Menu starts in step 2 as Menu", "Menu 3"}))
        << c.name;
    EXPECT_EQ(transitioningAtCall, std::optional<bool>(true)) << c.name;
    EXPECT_EQ(menuTransitioning, std::vector<bool>{false}) << c.name;
    EXPECT_EQ(xs(Script::getActorsOfType(type(kBox))), (std::vector<double>{0, 7})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImmediateSwitch,
                         ::testing::Values(ImmediateCase{"no transitions", std::nullopt, std::nullopt},
                                           ImmediateCase{"zero-length fades", 0.0, 0.0},
                                           ImmediateCase{"no leave, zero-length enter", std::nullopt, 0.0}),
                         testnames::ByName());

TEST_F(Switches, TheOldSceneStepsThroughItsFadeOut) {
    const int asked = 3;
    Steps arenaSteps;
    std::optional<bool> transitioningAtCall;
    std::vector<std::string> namesDuringFade;
    sceneScript().addWhenUpdatedListener(nullptr, [&](double) {
        arenaSteps.push_back(now());
        if (now() == asked) {
            Script::switchScene(kMenu, Script::createFadeOut(0.1), Script::createFadeIn(0.05));
            transitioningAtCall = Script::isTransitioning();
        } else if (now() > asked) {
            namesDuringFade.push_back(Script::getCurrentSceneName());
            Script::switchScene(kEmpty, nullptr, nullptr);  // dropped: a fade runs
        }
    });
    steps(30);
    ASSERT_EQ(transitioningAtCall, std::optional<bool>(true));
    ASSERT_FALSE(arenaSteps.empty());
    const int last = arenaSteps.back();
    // 100 ms of fade: the old scene still runs 90 ms after the request, and the new
    // one is there once 100 ms have passed.
    EXPECT_GE(last, asked + 9);
    EXPECT_LE(last, asked + 10);
    EXPECT_EQ(static_cast<int>(arenaSteps.size()), last) << "the old scene ran every step up to its end";
    for (const auto& n : namesDuringFade) EXPECT_EQ(n, "Arena");
    EXPECT_EQ(Script::getCurrentSceneName(), "Menu");

    // Loaded at the end of the old scene's last step: the new scene's start comes
    // straight after the old actors' turn in that step, its first step is the next.
    const std::string lastOld = "old actor " + std::to_string(last);
    const std::string started = "Menu starts in step " + std::to_string(last) + " as Menu";
    auto at = std::find(trace().begin(), trace().end(), lastOld);
    ASSERT_NE(at, trace().end());
    ASSERT_GE(trace().end() - at, 4);
    EXPECT_EQ(*(at + 1), "init SceneEvents_2");
    EXPECT_EQ(*(at + 2), started);
    EXPECT_EQ(*(at + 3), "Menu " + std::to_string(last + 1));

    // 50 ms of fade-in: transitioning in the new scene's first steps, then not.
    ASSERT_GE(menuTransitioning.size(), 8u);
    EXPECT_TRUE(menuTransitioning[0]);
    EXPECT_TRUE(menuTransitioning[3]);
    EXPECT_FALSE(menuTransitioning[6]);
    EXPECT_FALSE(menuTransitioning.back());
}

TEST_F(Switches, RequestsWhileATransitionRunsAreDropped) {
    // Two requests in one step: the first wins.
    Script::switchScene(kMenu, nullptr, Script::createFadeIn(0.05));
    Script::switchScene(kEmpty, nullptr, nullptr);
    engine().step();
    ASSERT_EQ(Script::getCurrentSceneName(), "Menu");

    // During the fade-in.
    ASSERT_TRUE(Script::isTransitioning());
    Script::switchScene(kEmpty, nullptr, nullptr);
    steps(10);
    EXPECT_EQ(Script::getCurrentSceneName(), "Menu");

    // Once the fade-in is over, a switch is accepted again.
    ASSERT_FALSE(Script::isTransitioning());
    Script::switchScene(kEmpty, nullptr, nullptr);
    engine().step();
    EXPECT_EQ(Script::getCurrentSceneName(), "Empty");
}

TEST_F(Switches, SimulatedKeysAreClearedAtASwitch) {
    Script::simulateKeyPress(Value("up"));
    Script::simulateKeyPress(Value("Down"));
    engine().step();
    ASSERT_TRUE(Script::isKeyDown(Value("up")));
    Script::switchScene(kMenu, nullptr, nullptr);
    engine().step();
    ASSERT_EQ(Script::getCurrentSceneName(), "Menu");
    EXPECT_FALSE(Script::isKeyDown(Value("up")));
    EXPECT_FALSE(Script::isKeyDown(Value("Down")));
    engine().step();
    EXPECT_FALSE(Script::isKeyDown(Value("up")));
    EXPECT_FALSE(Script::isKeyPressed(Value("up")));
}

}  // namespace
}  // namespace tarvex::coretest
