#include "GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/data/XmlGameData.h"
#include "engine/physics/Box2DPhysics.h"
#include "scripts/registry/MyAssets.h"

namespace tarvex::test {

namespace {

std::vector<Message>& messageLog() {
    static std::vector<Message> log;
    return log;
}

// Has no custom events of its own, so every message shouted to its actor comes
// to forwardMessage.
class MessageProbe : public ActorScript {
public:
    explicit MessageProbe(Actor* a) : ActorScript(a) {}
    void forwardMessage(const std::string& message) override {
        messageLog().push_back({actor, Engine::engine ? Engine::engine->stepCount() : 0, message});
    }
};

const bool kProbeRegistered = [] {
    ScriptRegistry::add("test.MessageProbe", [](Actor* a) { return std::make_shared<MessageProbe>(a); });
    return true;
}();

// The game data as read from assets/data, with the message probe put first on
// every fighter type.
class ProbedGameData : public GameDataSource {
public:
    explicit ProbedGameData(const std::string& folder) : real_(folder), game_(real_.game()) {
        for (auto& [id, type] : game_.actorTypes) {
            if (type.groupId != 4 && type.groupId != 5) continue;
            BehaviourDef probe;
            probe.name = "MessageProbe";
            probe.className = "test.MessageProbe";
            type.behaviours.insert(type.behaviours.begin(), probe);
        }
    }
    const GameDef& game() const override { return game_; }
    std::shared_ptr<const SceneDef> loadScene(int id) override { return real_.loadScene(id); }

private:
    XmlGameData real_;
    GameDef game_;
};

// Read once per test program: the data does not change while the tests run.
ProbedGameData& gameData() {
    static ProbedGameData data(TARVEX_GAME_DATA_DIR);
    return data;
}

}  // namespace

GameHarness::GameHarness(std::uint32_t seed) {
    (void)kProbeRegistered;
    log_.clear();
    Log::setSink([this](const std::string& line) { log_.push_back(line); });
    messageLog().clear();
    Input::reset();
    scripts::MyAssets controls;  // its constructor defines the game's controls
    (void)controls;

    physics_ = std::make_unique<Box2DPhysicsFactory>();
    EngineDevices devices;
    devices.images = platform_.images();
    devices.audio = platform_.audio();
    devices.physics = physics_.get();
    engine_ = std::make_unique<Engine>(gameData(), devices);
    engine_->seedRandom(seed);
}

GameHarness::~GameHarness() {
    engine_.reset();
    if (std::getenv("TARVEX_TEST_LOG"))  // to see what the engine said during a test
        for (const auto& line : log_) std::fprintf(stderr, "log: %s\n", line.c_str());
    Input::reset();
    Log::setSink({});
}

void GameHarness::startMatch(int sceneId, int p1Fighter, int p2Fighter, int p1Portrait, int p2Portrait) {
    if (p1Fighter) {
        Script::createActorInNextScene(engine_->actorType(p1Fighter), 70, 50, Script::FRONT);
        Script::createActorInNextScene(engine_->actorType(p1Portrait), 0, 0, Script::FRONT);
    }
    if (p2Fighter) {
        Script::createActorInNextScene(engine_->actorType(p2Fighter), 500, 50, Script::FRONT);
        Script::createActorInNextScene(engine_->actorType(p2Portrait), 788, 0, Script::FRONT);
    }
    startScene(sceneId);
}

void GameHarness::startScene(int sceneId) {
    engine_->start(sceneId);
    recordNewActors();
}

void GameHarness::step(int steps) {
    for (int i = 0; i < steps; ++i) {
        engine_->step();
        recordNewActors();
    }
}

void GameHarness::press(const std::string& control) {
    auto keys = Input::keysOf(control);
    if (keys.empty()) throw std::invalid_argument("no control named " + control);
    Input::keyDown(keys.front());
}

void GameHarness::release(const std::string& control) {
    auto keys = Input::keysOf(control);
    if (keys.empty()) throw std::invalid_argument("no control named " + control);
    Input::keyUp(keys.front());
}

void GameHarness::releaseAll() {
    for (const auto& name : Input::controlNames())
        for (int key : Input::keysOf(name)) Input::keyUp(key);
}

Actor* GameHarness::fighter(int player) const {
    Group* g = Script::getActorGroup(player == 1 ? 4 : 5);
    for (Actor* a : g->list)
        if (a->isAlive()) return a;
    return nullptr;
}

Actor* GameHarness::gun(int player) const {
    auto guns = live(player == 1 ? 20 : 22);
    return guns.empty() ? nullptr : guns.back();
}

std::vector<Actor*> GameHarness::live(int typeId) const {
    std::vector<Actor*> out;
    for (Actor* a : Script::getActorsOfType(Script::getActorType(typeId)))
        if (a->isAlive()) out.push_back(a);
    return out;
}

void GameHarness::removeAll(int typeId) {
    for (Actor* a : live(typeId)) Script::recycleActor(a);
}

void GameHarness::placeFighter(int player, double x, double y, int settleSteps) {
    Actor* f = fighter(player);
    if (!f) throw std::logic_error("no fighter for player " + std::to_string(player));
    f->setXY(x, y);
    f->setXVelocity(0);
    f->setYVelocity(0);
    step(settleSteps);
}

void GameHarness::recordNewActors() {
    if (engine_->sceneDef() != seenScene_) {  // a new scene has new actors, perhaps at old addresses
        seenScene_ = engine_->sceneDef();
        seen_.clear();
    }
    for (Actor* a : engine_->actors()) {
        if (!a->isAlive() || !seen_.insert({a, a->life()}).second) continue;
        created_.push_back({a, a->getType() ? a->getType()->ID() : -1, engine_->stepCount(), a->getXExact(), a->getYExact(), a->getXVelocity(),
                            a->getYVelocity(), a->getAnimation(), a->getLayerID()});
    }
}

std::vector<Created> GameHarness::created(int typeId, std::uint64_t since) const {
    std::vector<Created> out;
    for (const auto& c : created_)
        if (c.step > since && c.type == typeId) out.push_back(c);
    return out;
}

std::vector<Message> GameHarness::messages(Actor* to, const std::string& name) const {
    std::vector<Message> out;
    for (const auto& m : messageLog())
        if (m.actor == to && m.name == name) out.push_back(m);
    return out;
}

}  // namespace tarvex::test
