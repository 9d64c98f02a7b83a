#include "Fixture.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/GameDefs.h"

namespace tarvex::coretest {

// A function-local static exists from its first use, whatever the initialisation order of the
// source files. It outlives each test, which is why SetUp empties it.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

void note(const std::string& line) { trace().push_back(line); }

// Keyed by class name without the "scripts." prefix that the game data carries. A hook has to be
// set before the scene starts or the actor is created, because init is where it is looked up.
std::map<std::string, InitHook>& initHooks() {
    static std::map<std::string, InitHook> hooks;
    return hooks;
}

namespace {
// Looks up with find, so a class without a hook adds no entry to the map; the second test skips an
// empty std::function, which would throw when called.
void runHook(const std::string& cls, Script& self) {
    auto it = initHooks().find(cls);
    if (it != initHooks().end() && it->second) it->second(self);
}
}  // namespace

// Each attribute is bound under a display name and a field name, and the fixture data uses both
// forms: "Speed" for the event script, "_Label" for the behaviour "First".
ProbeScript::ProbeScript(Actor* a, std::string c, bool handlesPing) : ActorScript(a), cls(std::move(c)) {
    attribute("Speed", "_Speed", _Speed);
    attribute("Flag?", "_Flag", _Flag);
    attribute("Label", "_Label", _Label);
    if (handlesPing) customEvent("_customEvent_ping", &ProbeScript::_customEvent_ping);
}

// The note comes before the hook, so a probe's init line precedes whatever its hook writes. It
// gives the behaviour's name, not the class, and x cut to a whole number: "init First @3" for a
// ProbeA at x 3.
void ProbeScript::init() {
    note("init " + behaviourName() + " @" + std::to_string(static_cast<int>(actor->getX())));
    runHook(cls, *this);
}

void ProbeScript::forwardMessage(const std::string& message) { note(behaviourName() + " forward " + message); }
void ProbeScript::_customEvent_ping() { note(behaviourName() + " ping"); }

SceneProbe::SceneProbe(std::string c, bool handlesPing) : cls(std::move(c)) {
    attribute("select", "_select", _select);
    attribute("player1", "_player1", _player1);
    if (handlesPing) customEvent("_customEvent_ping", &SceneProbe::_customEvent_ping);
}

void SceneProbe::init() {
    note("init " + behaviourName());
    runHook(cls, *this);
}

void SceneProbe::forwardMessage(const std::string& message) { note(behaviourName() + " forward " + message); }
void SceneProbe::_customEvent_ping() { note(behaviourName() + " ping"); }

// #Name turns the class name into the string used as hook key, so key and class cannot drift
// apart. The closing semicolon is left to the place of use.
#define CORE_ACTOR_PROBE(Name, ping)                                   \
    class Name : public ProbeScript {                                  \
    public:                                                            \
        explicit Name(Actor* a) : ProbeScript(a, #Name, ping) {}       \
    };                                                                 \
    TARVEX_REGISTER_SCRIPT(Name)

#define CORE_SCENE_PROBE(Name, ping)                                   \
    class Name : public SceneProbe {                                   \
    public:                                                            \
        Name() : SceneProbe(#Name, ping) {}                            \
    };                                                                 \
    TARVEX_REGISTER_SCRIPT(Name)

CORE_ACTOR_PROBE(ProbeA, true);
CORE_ACTOR_PROBE(ProbeB, false);
CORE_ACTOR_PROBE(ActorEvents_2, true);
CORE_ACTOR_PROBE(ActorEvents_3, false);
CORE_SCENE_PROBE(Sceneselect, true);
CORE_SCENE_PROBE(Helper, false);
CORE_SCENE_PROBE(SceneEvents_1, true);
CORE_SCENE_PROBE(SceneEvents_2, true);

// --- physics -------------------------------------------------------------------------

namespace {
class FakeWorld : public PhysicsWorld {
public:
    explicit FakeWorld(FakePhysics& f) : f_(f) {}
    void addActor(Actor&) override {}
    void removeActor(Actor&) override {}
    // Reads the test's list afresh in each step, so contacts changed while a scene runs count from
    // the next step and repeat until removed. A contact with a recycled actor on either side is
    // left out; a null side is let through, as in Contact{b, nullptr}.
    void step(double, std::vector<Contact>& out) override {
        if (f_.noteSteps) note("physics");
        for (const Contact& c : f_.contacts) {
            if (c.a && c.a->recycled) continue;
            if (c.b && c.b->recycled) continue;
            out.push_back(c);
        }
    }

private:
    // A reference, not a copy: the FakePhysics has to outlive the world. CoreTest ensures this by
    // declaring physics before engine_.
    FakePhysics& f_;
};
}  // namespace

std::unique_ptr<PhysicsWorld> FakePhysics::createWorld(const GameDef&, const SceneDef&) {
    return std::make_unique<FakeWorld>(*this);
}

// --- data --------------------------------------------------------------------------------

namespace {
using testsupport::anim;

SceneActorDef placed(int id, int type, double x, double y) {
    SceneActorDef p;
    p.sceneActorId = id;
    p.typeId = type;
    p.x = x;
    p.y = y;
    // Layer 2 is the front layer of the scenes built by scene() below.
    p.layerId = 2;
    return p;
}

BehaviourDef behaviourDef(const std::string& name, const std::string& cls) {
    BehaviourDef b;
    b.name = name;
    b.className = "scripts." + cls;
    return b;
}

SceneDef scene(int id, const std::string& name) {
    SceneDef s;
    s.id = id;
    s.name = name;
    s.layers = {{0, "Back", {}}, {1, "Middle", {}}, {2, "Front", {}}};
    s.backLayer = 0;
    s.middleLayer = 1;
    s.frontLayer = 2;
    return s;
}
}  // namespace

FixtureData::FixtureData() {
    game_.groups = {{kPlayers, "Players"}, {kOthers, "Others"}, {kCrates, "Crates"}};
    game_.scenes = {{kArena, "Arena"}, {kMenu, "Menu"}, {kEmpty, "Empty"}};
    game_.attributes = {{"Lives", DataValue::makeNumber(3)},
                        {"volume", DataValue::makeNumber(7)},
                        {"1player", DataValue::makeBoolean(true)},
                        {"Player 2 X", DataValue::makeNumber(0)},
                        {"Name", DataValue::makeText("nobody")}};

    SpriteDef boxSprite;
    boxSprite.id = 1;
    boxSprite.animations = {anim("idle", 20, 10, std::nullopt, {2, 100}), anim("run", 30, 12, std::nullopt, {3, 50})};
    SpriteDef probeSprite;
    probeSprite.id = 2;
    probeSprite.animations = {anim("stand", 16, 32, std::nullopt, {1, 0}), anim("walk", 16, 32, std::nullopt, {4, 40})};
    SpriteDef moverSprite;
    moverSprite.id = 3;
    moverSprite.animations = {anim("go", 8, 8, std::nullopt, {2, 20})};
    game_.sprites = {{1, boxSprite}, {2, probeSprite}, {3, moverSprite}};

    ActorTypeDef box;
    box.id = kBox;
    box.name = "Box";
    box.spriteId = 1;
    box.groupId = kCrates;
    box.defaultAnimation = "idle";

    ActorTypeDef probe;
    probe.id = kProbe;
    probe.name = "Probe";
    probe.spriteId = 2;
    probe.groupId = kPlayers;
    probe.defaultAnimation = "stand";
    probe.scriptClass = "scripts.ActorEvents_2";
    probe.scriptAttributes = {{"Speed", DataValue::makeNumber(7)}};  // by display name
    BehaviourDef first = behaviourDef("First", "ProbeA");
    first.attributes = {{"_Label", DataValue::makeText("from data")}};
    probe.behaviours = {first, behaviourDef("Second", "ProbeB")};

    ActorTypeDef mover;
    mover.id = kMover;
    mover.name = "Mover";
    mover.spriteId = 3;
    mover.groupId = kOthers;
    mover.defaultAnimation = "go";
    mover.scriptClass = "scripts.ActorEvents_3";
    game_.actorTypes = {{kBox, box}, {kProbe, probe}, {kMover, mover}};

    SceneDef arena = scene(kArena, "Arena");
    arena.actors = {placed(1, kProbe, 10, 10), placed(2, kBox, 100, 100), placed(3, kMover, 200, 50)};
    BehaviourDef select = behaviourDef("Sceneselect", "Sceneselect");
    select.attributes = {{"_select", DataValue::makeNumber(1)}};
    arena.behaviours = {select, behaviourDef("Helper", "Helper")};
    SceneDef menu = scene(kMenu, "Menu");
    menu.actors = {placed(1, kBox, 0, 0)};
    scenes = {{kArena, arena}, {kMenu, menu}, {kEmpty, scene(kEmpty, "Empty")}};
}

// Hands out a copy, so editing `scenes` affects later loads but not a scene already loaded.
std::shared_ptr<const SceneDef> FixtureData::loadScene(int id) {
    auto it = scenes.find(id);
    if (it == scenes.end()) throw std::runtime_error("scene-" + std::to_string(id) + ".xml: no such scene");
    return std::make_shared<SceneDef>(it->second);
}

// --- the test base --------------------------------------------------------------------------

void CoreTest::SetUp() {
    trace().clear();
    initHooks().clear();
    Input::reset();
    Input::define("up", {38});
    Input::define("Down", {40});
    Input::define("Escape", {27});
    // Comes last, so the engine is built on clean input with its controls defined. No scene is
    // started yet, which leaves the test room to set hooks or edit the data.
    rebuild();
}

void CoreTest::TearDown() {
    engine_.reset();
    initHooks().clear();
    Input::reset();
}

void CoreTest::rebuild(SaveStore* saves) {
    // Destroys the old engine first; assigning the new one directly would construct it while the
    // old still lived. The devices are raw pointers, so `saves` stays the caller's.
    engine_.reset();
    EngineDevices devices;
    devices.physics = &physics;
    devices.saves = saves;
    engine_ = std::make_unique<Engine>(data, devices);
    // A fixed seed gives each test the same random sequence.
    engine_->seedRandom(1);
}

Script& CoreTest::sceneScript() {
    auto scripts = engine_->sceneScripts();
    if (scripts.empty()) throw std::logic_error("the scene has no scripts");
    return *scripts.back();
}

// A null actor, an unknown name and a script that is not a ProbeScript all end in the same
// exception, so the returned reference is valid.
ProbeScript& CoreTest::behaviour(Actor* a, const std::string& name) {
    auto* s = a ? dynamic_cast<ProbeScript*>(a->getBehaviour(name)) : nullptr;
    if (!s) throw std::logic_error("no probe behaviour " + name);
    return *s;
}

bool CoreTest::logged(const std::string& start) const {
    for (const auto& l : logLines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// The start is clamped to the trace's length: from 7 with 4 lines left after a clear gives an
// empty list, not an invalid range.
std::vector<std::string> CoreTest::traceSince(size_t from) const {
    const auto& t = trace();
    return std::vector<std::string>(t.begin() + static_cast<long>(std::min(from, t.size())), t.end());
}

}  // namespace tarvex::coretest
