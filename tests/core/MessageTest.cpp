// Messages to actors, to one behaviour and to the scene; attributes read and
// written by behaviour name; game-data values copied in before init; a failing
// init logged and passed over.

#include "Fixture.h"

#include <stdexcept>

namespace tarvex::coretest {
namespace {

using Strings = std::vector<std::string>;

class Messages : public ArenaTest {};

// "First ping" comes from a behaviour that handles the message itself; "forward" entries carry the
// whole message name as it was received.
TEST_F(Messages, ShoutReachesEnabledBehavioursInAttachmentOrderThenTheEventScript) {
    actor(1)->shout("_customEvent_ping");
    EXPECT_EQ(trace(), (Strings{"First ping", "Second forward _customEvent_ping", "ActorEvents_2 ping"}));

    trace().clear();
    // Disabling takes out this one behaviour; the order of the others stays the same.
    behaviour(actor(1), "First").setEnabled(false);
    actor(1)->shout("_customEvent_ping");
    EXPECT_EQ(trace(), (Strings{"Second forward _customEvent_ping", "ActorEvents_2 ping"}));
}

TEST_F(Messages, DeliveryIsSynchronousAndInCallOrder) {
    initHooks()["ProbeA"] = [](Script&) {};
    Actor* p = actor(1);
    // Sends from inside a running step, where a queued message would show up after "after" or in a
    // later step. Each handler must have run before the next note is written.
    sceneScript().addWhenUpdatedListener(nullptr, [p](double) {
        note("before");
        p->say("First", "_customEvent_ping");
        note("between");
        p->shout("_customEvent_ping");
        note("after");
    });
    engine().step();
    EXPECT_EQ(trace(), (Strings{"before", "First ping", "between", "First ping", "Second forward _customEvent_ping",
                                "ActorEvents_2 ping", "after"}));
}

TEST_F(Messages, NobodyToHandleItDropsTheMessage) {
    Actor* box = actor(2);  // no behaviours at all
    box->shout("_customEvent_ping");
    box->say("First", "_customEvent_ping");
    actor(1)->say("Nobody", "_customEvent_ping");
    Actor* p = actor(1);
    // The pointer is still used after recycling, so the calls must find an actor that takes no
    // messages rather than a missing object.
    Script::recycleActor(p);
    p->shout("_customEvent_ping");
    p->say("First", "_customEvent_ping");
    // One check for all the calls above: none of them may reach a handler or throw.
    EXPECT_TRUE(trace().empty());
}

TEST_F(Messages, SayReachesOnlyTheNamedBehaviour) {
    // Sent against the order of attachment, so the trace shows that the name decides and not the
    // place in the list. The event script can be addressed by name in the same way.
    actor(1)->say("Second", "_customEvent_ping");
    actor(1)->say("First", "_customEvent_ping");
    actor(1)->say("ActorEvents_2", "_customEvent_other");
    EXPECT_EQ(trace(), (Strings{"Second forward _customEvent_ping", "First ping",
                                "ActorEvents_2 forward _customEvent_other"}));
}

TEST_F(Messages, ShoutToSceneReachesSceneBehavioursThenTheSceneScript) {
    Script::shoutToScene("_customEvent_ping");
    EXPECT_EQ(trace(), (Strings{"Sceneselect ping", "Helper forward _customEvent_ping", "SceneEvents_1 ping"}));
    trace().clear();
    // As with actors, a disabled behaviour is skipped and the scene script still comes last.
    engine().sceneBehaviour("Sceneselect")->setEnabled(false);
    Script::shoutToScene("_customEvent_ping");
    EXPECT_EQ(trace(), (Strings{"Helper forward _customEvent_ping", "SceneEvents_1 ping"}));
}

TEST_F(Messages, ValuesOfABehaviourByName) {
    Actor* p = actor(1);
    EXPECT_EQ(p->getValue("First", "_Label"), Value("from data"));
    EXPECT_EQ(p->getValue("First", "Label"), Value("from data")) << "a display name maps to the internal name";
    p->setValue("First", "_Speed", 12.5);
    EXPECT_EQ(behaviour(p, "First")._Speed, 12.5) << "the write lands in the behaviour's own member";
    EXPECT_EQ(p->getValue("Second", "_Speed"), Value(5)) << "each behaviour keeps its own";
    EXPECT_EQ(p->getValue("ActorEvents_2", "_Speed"), Value(7)) << "the type's value, given by display name";
    // Known names must not warn, so the warning checked below can come only from the missing
    // "Control".
    EXPECT_TRUE(logLines.empty());

    Value v = p->getValue("Control", "_Up");
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(logged("Warning: Behavior does not exist - Control"));
}

TEST_F(Messages, SceneValuesByBehaviourName) {
    EXPECT_EQ(Script::getValueForScene("Sceneselect", "_select"), Value(1)) << "from the scene data";
    Script::setValueForScene("Sceneselect", "_player1", 4);
    // The cast reaches the real member, so the write is checked there and not only by reading it
    // back by name.
    auto* select = dynamic_cast<SceneProbe*>(engine().sceneBehaviour("Sceneselect"));
    // Stops the test here, before a null pointer would be used below.
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->_player1, 4);
    EXPECT_EQ(Script::getValueForScene("Sceneselect", "_player1"), Value(4));
    EXPECT_TRUE(logLines.empty());

    EXPECT_TRUE(Script::getValueForScene("Nowhere", "_select").isNull());
    EXPECT_TRUE(logged("Warning: Behavior does not exist - Nowhere"));
    // Empties the log so that the next check is about the write and not the read before it.
    logLines.clear();
    Script::setValueForScene("Absent", "_select", 3);
    EXPECT_TRUE(logged("Warning: Behavior does not exist - Absent"));
    // "Absent" is refused although `_select` exists elsewhere: the value 3 must not land in
    // another behaviour.
    EXPECT_EQ(select->_select, 1);
}

// Leaves the start to each test, so hooks and scene data can be changed before anything is
// created.
class Creation : public CoreTest {};

TEST_F(Creation, DataValuesAreCopiedInBeforeInit) {
    // Filled from inside the inits, which shows that the values are in place by then and not just
    // after the start. Actor behaviours come before scene behaviours, hence "placed", 9, 1.
    std::vector<Value> seen;
    initHooks()["ProbeA"] = [&](Script& s) { seen.push_back(s.getAttribute("_Label")); };
    initHooks()["ActorEvents_2"] = [&](Script& s) { seen.push_back(s.getAttribute("_Speed")); };
    initHooks()["Sceneselect"] = [&](Script& s) { seen.push_back(s.getAttribute("_select")); };
    SceneActorDef::Override label{"First", {"Label", DataValue::makeText("placed")}};
    SceneActorDef::Override speed{"", {"_Speed", DataValue::makeNumber(9)}};
    // Has to be set before start(), which creates the actors. Values given to the placed actor win
    // over those of its type.
    data.scenes[kArena].actors[0].overrides = {label, speed};
    start();
    EXPECT_EQ(seen, (std::vector<Value>{Value("placed"), Value(9), Value(1)}));
}

TEST_F(Creation, AnInitThatThrowsIsLoggedAndTheEngineGoesOn) {
    initHooks()["ProbeA"] = [](Script&) { throw std::runtime_error("boom"); };
    // Throws an int, which a handler for std::exception alone would let through.
    initHooks()["Sceneselect"] = [](Script&) { throw 42; };
    start();
    EXPECT_TRUE(logged("Error in when created for behavior: First"));
    EXPECT_TRUE(logged("Error in when created for behavior: Sceneselect"));
    // The failing inits are in the trace because their entry is written before the hook throws.
    // All the later ones follow, so one failure stops neither its actor nor the scene.
    EXPECT_EQ(trace(), (Strings{"init First @10", "init Second @10", "init ActorEvents_2 @10", "init ActorEvents_3 @200",
                                "init Sceneselect", "init Helper", "init SceneEvents_1"}));
    int steps = 0;
    sceneScript().addWhenUpdatedListener(nullptr, [&](double) { ++steps; });
    // The local counter hides the fixture's method of the same name, hence `this->`.
    this->steps(3);
    EXPECT_EQ(steps, 3);

    // The throwing hook is still set, so this actor's "First" fails too; the call must return the
    // actor all the same.
    Actor* made = Script::createRecycledActor(type(kProbe), 0, 0, Script::FRONT);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(Script::getLastCreatedActor(), made);
}

TEST_F(Creation, ACreatedActorHasStartedWhenTheCallReturns) {
    start();
    trace().clear();
    Actor* made = Script::createRecycledActor(type(kProbe), 50, 0, Script::FRONT);
    // Marks in the trace where the call came back. The inits must stand before it, which shows
    // that they are not put off to the next step.
    note("returned");
    made->shout("_customEvent_ping");
    EXPECT_EQ(trace(), (Strings{"init First @50", "init Second @50", "init ActorEvents_2 @50", "returned", "First ping",
                                "Second forward _customEvent_ping", "ActorEvents_2 ping"}));
    EXPECT_EQ(Script::getLastCreatedActor(), made);
}

}  // namespace
}  // namespace tarvex::coretest
