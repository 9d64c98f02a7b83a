/*
 * Runs a whole game inside a test and lets the test drive it step by step, press controls and ask
 * afterwards what happened. Actors are noted after a scene starts and after each engine step,
 * while messages arrive through a probe script attached to the fighters. Both records carry the
 * engine's step count, so a test can take a count, act, step and then look for what came later.
 * Input, the log sink and the message log are shared by the whole program, so two harnesses must
 * not be alive at once.
 */
#include "GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/support/ProbedData.h"

namespace tarvex::test {

namespace {

// Shared by the program because the registry's factory gives a probe its actor only, with no way
// to reach a harness.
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

constexpr const char* kProbeClass = "test.MessageProbe";

const bool kProbeRegistered = [] {
    ScriptRegistry::add(kProbeClass, [](Actor* a) { return std::make_shared<MessageProbe>(a); });
    return true;
}();

// The game data with the probe first on every fighter of both players, made once
// for the program as the data it wraps is read once.
testsupport::ProbedData& probedGameData() {
    static testsupport::ProbedData data(launch::gameDataIn(TARVEX_GAME_DATA_DIR), kProbeClass,
                                        {group::kP1Fighters, group::kP2Fighters});
    return data;
}

}  // namespace

GameHarness::GameHarness(std::uint32_t seed) : GameHarness(Setup{seed}) {}

GameHarness::GameHarness(const Setup& setup) {
    (void)kProbeRegistered;
    log_.clear();
    // Set before the game is made, so that lines logged while it is being built are kept too.
    Log::setSink([this](const std::string& line) { log_.push_back(line); });
    messageLog().clear();
    if (!setup.saveFolder.empty()) store_ = std::make_unique<FileSaveStore>(setup.saveFolder);

    launch::GameOptions options;
    options.physics = setup.physics;
    options.saves = store_.get();
    options.seed = setup.seed;
    game_ = std::make_unique<launch::Game>(probedGameData(), platform_, std::move(options));
    engine_ = &game_->engine();
}

// The game goes first, while the save store it points to and the log sink still exist. The sink
// captures this harness, so it must be taken out before log_ is destroyed.
GameHarness::~GameHarness() {
    engine_ = nullptr;
    game_.reset();
    if (std::getenv("TARVEX_TEST_LOG"))  // to see what the engine said during a test
        for (const auto& line : log_) std::fprintf(stderr, "log: %s\n", line.c_str());
    Input::reset();
    Log::setSink({});
}

void GameHarness::startMatch(int sceneId, int p1Choice, int p2Choice) {
    // The choices are queued before the scene starts, so they are already there when it is set up.
    launch::queueMatch(*engine_, {p1Choice, p2Choice});
    startScene(sceneId);
}

void GameHarness::startScene(int sceneId) {
    engine_->start(sceneId);
    recordNewActors();
}

// Recording after every single step gives each new actor its own step number; one that is created
// and dies within the same step is missed.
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

// Lifts every key of every control, whereas release lifts only the first key, the one press uses.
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
    auto guns = live(player == 1 ? type::kGunP1 : type::kGunP2);
    return guns.empty() ? nullptr : guns.back();
}

// Returns a copy, so removeAll can recycle actors without changing the list it is walking.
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
        // An actor object may be reused, so the address alone does not identify it; the same
        // address with another life value counts as a new actor.
        if (!a->isAlive() || !seen_.insert({a, a->life()}).second) continue;
        created_.push_back({a, a->getType() ? a->getType()->ID() : -1, engine_->stepCount(), a->getXExact(), a->getYExact(), a->getXVelocity(),
                            a->getYVelocity(), a->getAnimation(), a->getLayerID()});
    }
}

std::vector<Created> GameHarness::created(int typeId, std::uint64_t since) const {
    std::vector<Created> out;
    // The bound is exclusive: with since at 10, an actor first seen at step 10 is left out and one
    // from step 11 is returned.
    for (const auto& c : created_)
        if (c.step > since && c.type == typeId) out.push_back(c);
    return out;
}

std::vector<Created> GameHarness::everCreated(int typeId) const {
    std::vector<Created> out;
    for (const auto& c : created_)
        if (c.type == typeId) out.push_back(c);
    return out;
}

std::vector<Message> GameHarness::messages(Actor* to, const std::string& name) const {
    std::vector<Message> out;
    for (const auto& m : messageLog())
        if (m.actor == to && m.name == name) out.push_back(m);
    return out;
}

}  // namespace tarvex::test
