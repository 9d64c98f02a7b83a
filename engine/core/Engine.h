#pragma once
// Engine: the game attributes, the current scene with its actors, listeners and
// timers, scene switches and transitions, sound channels, and the fixed-step
// loop. Each frame adds the elapsed time (capped at 200 ms) to the carry and runs
// 10 ms steps while more than 10 ms are left; then the platform draws once.
//
// One step, in this order: mouse listeners (when that mouse event happened) and
// any-key listeners, timed tasks, key-state listeners, the scene's per-step
// listeners, the physics step, then every actor in creation order: its mouse-over
// listeners, its collision events (its own listeners, then the scene-wide pair
// listeners), its per-step listeners; animations and tweens advance in its turn.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Devices.h"
#include "engine/core/Drawing.h"
#include "engine/core/GameData.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"

namespace tarvex {

// A map read by key, as the game model's scene map is.
template <class K, class V>
class IMap {
public:
    V get(const K& key) const {
        auto it = items_.find(key);
        return it == items_.end() ? V{} : it->second;
    }
    void set(const K& key, V value) { items_[key] = std::move(value); }
    bool exists(const K& key) const { return items_.count(key) > 0; }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    const std::map<K, V>& items() const { return items_; }

private:
    std::map<K, V> items_;
};

// The game model: the scene table, by id.
class GameModel {
public:
    static GameModel* get();
    IMap<int, Scene*> scenes;

private:
    std::vector<std::unique_ptr<Scene>> owned_;
    friend class Engine;
};

struct Layer {
    int id = 0;
    std::string name;
    int order = 0;  // 0 is the back-most
    std::vector<int> backgrounds;
    // A copy of the picture as it was attached (the Image it shows is shared), so
    // a picture attached for good needs no heap block of its own.
    struct Picture {
        BitmapData image;
        double x = 0, y = 0;
        std::uint64_t serial = 0;  // which attachment, counted from 1 over the run; never reused
    };
    std::vector<Picture> decals;  // pictures attached to the layer, oldest first
};

// What the engine reaches outside itself. Every member may be left empty.
struct EngineDevices {
    ImageLoader* images = nullptr;
    AudioDevice* audio = nullptr;
    SaveStore* saves = nullptr;
    PhysicsFactory* physics = nullptr;
    std::function<void(const std::string& url)> openUrl;  // called with checked web addresses only
    std::function<void()> exitGame;
    std::function<void()> beforeSceneChange;  // e.g. to keep a picture of the old scene
};

// Only absolute http and https addresses with a host, without blanks or control
// characters, and of a sane length are handed to the browser.
bool isSafeWebAddress(const std::string& url);

class Engine {
public:
    Engine(GameDataSource& data, EngineDevices devices);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; the game code reaches it through Script and Engine statics.
    static Engine* engine;
    static double SCALE;
    static std::string IMG_BASE;
    static bool NO_PHYSICS;
    static bool DEBUG_DRAW;  // the physics shapes drawn as outlines over the scene
    // How the scene is drawn (the game registry's antialias, pixelsnap and showConsole).
    static bool SMOOTHING;   // pictures smoothed where they are drawn scaled or turned
    static bool PIXEL_SNAP;  // actor drawing positions rounded down to whole pixels
    static bool SHOW_STATS;  // the performance overlay: frames per second, the step's cost, live actors

    static Value getGameAttribute(const std::string& name);
    static void setGameAttribute(const std::string& name, const Value& value);

    // --- running -----------------------------------------------------------------------
    // Loads the first scene.
    void start(int sceneId);
    // One frame: elapsed real time in ms; returns the number of steps run.
    int frame(double elapsedMs);
    // Exactly one 10 ms logic step. A scene switched to that cannot be loaded
    // throws std::runtime_error naming the scene, its file and line: the game ends.
    void step();
    std::uint64_t stepCount() const { return steps_; }
    // What a step cost in the last frame that ran one, in ms of real time; only
    // measured while SHOW_STATS is on.
    double stepCostMs() const { return stepCostMs_; }
    double gameTimeMs() const { return static_cast<double>(steps_) * kStepMs; }
    bool exitRequested() const { return exitRequested_; }
    static constexpr double kStepMs = 10.0;
    // How far (pixels) past the sides or the bottom of the scene an actor that is
    // not always simulated may go before it is recycled (see cullFarActors).
    static constexpr double kCullMargin = 64.0;

    // Runs the drawing listeners of the scene and of its actors into `g`.
    void runDrawingListeners(G& g);

    // --- state the renderer and tests read -------------------------------------------------
    const GameDef& game() const { return data_.game(); }
    GameDataSource& data() { return data_; }
    const SceneDef* sceneDef() const { return sceneDef_.get(); }
    int currentSceneId() const { return sceneDef_ ? sceneDef_->id : -1; }
    const std::string& currentSceneName() const { return sceneName_; }
    const std::vector<Actor*>& actors() const { return actors_; }
    const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }
    Layer* layerById(int id) const;
    Layer* layerByName(const std::string& name) const;
    const std::vector<Layer::Picture>& hudPictures() const { return hud_; }
    std::vector<Script*> sceneScripts() const;
    Script* sceneBehaviour(const std::string& name) const;
    PhysicsWorld* physicsWorld() const { return world_.get(); }

    struct TransitionState {
        enum class Phase { None, Leaving, Entering } phase = Phase::None;
        std::shared_ptr<Transition> leave, enter;
        int target = -1;
        double elapsedMs = 0;
        // 0..1: how far the running transition is.
        double progress() const;
    };
    const TransitionState& transition() const { return transition_; }
    struct Shake {
        double intensity = 0;
        int stepsLeft = 0;
    };
    const Shake& shake() const { return shake_; }
    struct Channel {
        int sound = -1;
        bool loop = false;
        bool playing = false;
        double volume = 1;
    };
    const std::array<Channel, 32>& channels() const { return channels_; }
    void soundFinished(int channel);  // the platform tells when a one-shot sound ends
    std::size_t pendingTimers() const { return timerHeap_.size(); }

    // --- assets ------------------------------------------------------------------------------
    // The preload map: keys "<sprite>-<animation>.png", "<background>-<frame>.png",
    // "<tileset>.png", "<font>.png", "<font>.fnt".
    std::unordered_map<std::string, Value> resourceAssets;
    // The picture under `key`, loading it from `path` and storing it when absent.
    std::shared_ptr<Image> getGraphicAsset(const std::string& key, const std::string& path);
    std::shared_ptr<Image> animationImage(int spriteId, const std::string& animationId);
    // The picture strip of an animation of `type`'s sprite, looked up by its path
    // the first time only (the renderer asks for it every frame for every actor).
    const std::shared_ptr<Image>& animationImage(const ActorType& type, const AnimationDef& animation);
    std::shared_ptr<Image> backgroundImage(int backgroundId, int frame);
    // Frame 0 of a background, looked up by its path the first time only.
    const std::shared_ptr<Image>& backgroundImage(int backgroundId);
    std::shared_ptr<Image> tilesetImage(int tilesetId);
    std::shared_ptr<BitmapFont> font(int id);
    static std::string graphicsPath(const std::string& file);

    // Seeds the random numbers (tests use fixed seeds).
    void seedRandom(std::uint32_t seed) { rng_.seed(seed); }
    std::mt19937& rng() { return rng_; }

    // --- operations behind the Script statics ----------------------------------------
    Actor* createRecycledActor(ActorType* type, double x, double y, int layer);
    Actor* lastCreatedActor() const { return lastCreated_; }
    void createActorInNextScene(ActorType* type, double x, double y, int layer);
    void recycleActor(Actor* actor);
    ActorType* actorType(int id);
    Group* actorGroup(int id);
    const std::vector<Actor*>& actorsOfType(ActorType* type);
    Actor* sceneActor(int id) const;
    const Region* region(int id) const;
    void switchScene(int sceneId, std::shared_ptr<Transition> leave, std::shared_ptr<Transition> enter);
    bool isTransitioning() const { return transition_.phase != TransitionState::Phase::None; }
    double screenWidth() const;
    double screenHeight() const;
    double cameraX() const { return 0; }
    double cameraY() const { return 0; }
    void exitGame();
    void shoutToScene(const std::string& message);
    Sound* sound(int id);
    void playSound(Sound* sound, int channel, bool loop);
    void stopChannel(int channel);
    void stopAllSounds();
    void setChannelVolume(double volume, int channel);
    void startShaking(double intensity, double seconds);
    void attachToLayer(const std::shared_ptr<BitmapData>& image, int refKind, const std::string& ref, double x,
                       double y);
    void attachToHUD(const std::shared_ptr<BitmapData>& image, double x, double y);
    std::shared_ptr<BitmapData> imageForActor(Actor* actor);
    int randomInt(int low, int high);
    void saveGame(const std::string& name, const std::function<void(bool)>& done);
    void loadGame(const std::string& name, const std::function<void(bool)>& done);
    void openURL(const std::string& url);

    // Listener and timer registration (see Script).
    void addUpdateListener(Script* owner, Actor* actor, Script::UpdateFn fn);
    void addDrawListener(Script* owner, Actor* actor, Script::DrawFn fn);
    void addCollisionListener(Script* owner, Actor* actor, Script::CollisionFn fn);
    void addSceneCollisionListener(Script* owner, int key1, int key2, Script::CollisionFn fn);
    void addKeyStateListener(Script* owner, const std::string& control, Script::KeyStateFn fn);
    void addAnyKeyListener(Script* owner, bool pressed, Script::KeyEventFn fn);
    void addMouseListener(Script* owner, bool pressed, Script::MouseFn fn);
    void addMouseOverListener(Script* owner, Actor* actor, Script::MouseOverFn fn);
    void addTimer(Script* owner, double ms, Script::TaskFn fn, Actor* actor, bool periodic);

    // Logs a warning once per scene for a call made with a missing actor.
    static void warnMissingActor(const char* operation);
    // The same for a call made with a missing actor type: it names the type the
    // last lookup did not find, when that lookup is the last one made.
    void warnMissingType(const char* operation) const;

private:
    friend class Actor;
    struct SceneListener {
        std::shared_ptr<Script> owner;
        Actor* ownerActor = nullptr;
        unsigned ownerLife = 0;
        bool live() const;
    };
    template <class Fn>
    struct SceneListenerOf : SceneListener { Fn fn; };
    using SceneUpdate = SceneListenerOf<Script::UpdateFn>;
    using SceneDraw = SceneListenerOf<Script::DrawFn>;
    struct PairListener : SceneListenerOf<Script::CollisionFn> {
        int key1 = 0, key2 = 0;
        std::uint64_t seq = 0;  // registration order across every pair
    };
    struct KeyStateListener : SceneListenerOf<Script::KeyStateFn> { std::string control; };
    using AnyKeyListener = SceneListenerOf<Script::KeyEventFn>;
    using MouseListener = SceneListenerOf<Script::MouseFn>;
    // Calls `f` with each list of scene-wide listeners.
    template <class F>
    void forEachSceneListenerList(F&& f) {
        f(sceneUpdates_);
        f(sceneDraws_);
        for (auto& pair : pairListeners_) f(pair);
        f(keyListeners_);
        f(anyKeyPressed_);
        f(anyKeyReleased_);
        f(mousePressed_);
        f(mouseReleased_);
    }
    struct Timer {
        Script::TaskFn fn;
        std::shared_ptr<Script> owner;
        Actor* actor = nullptr;
        unsigned actorLife = 0;
        int periodSteps = 0;  // 0: one-shot
        bool used = false;
    };
    struct TimerKey {
        std::uint64_t due, seq;
        std::uint32_t slot;
        bool operator>(const TimerKey& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Pool {
        std::vector<std::unique_ptr<Actor>> all;
        std::vector<Actor*> free;
    };
    struct Queued {
        ActorType* type;
        double x, y;
        int layer;
    };

    void loadScene(int id);
    void unloadScene();
    Actor* makeActor(ActorType* type, double x, double y, Layer* layer, int sceneActorId);
    void attachScripts(Actor* actor, const SceneActorDef* placed);
    void initActor(Actor* actor, const SceneActorDef* placed);
    void startScripts(Actor* actor);
    std::shared_ptr<Script> createScript(const std::string& className, const std::string& behaviourName,
                                         bool enabled, Actor* actor);
    void copyValues(Script& script, const std::vector<AttributeValueDef>& values);
    void runInit(Script& script);
    Value resolve(const DataValue& v);
    Layer* layerForConstant(int layer) const;
    bool memberOfKey(const Actor* actor, int key) const;
    // The keys that `actor` is a member of (its type's and its group's); how many.
    static int keysOf(const Actor* actor, int (&keys)[2]);

    void phaseMouse();
    void phaseTimers();
    void phaseKeys();
    void phaseScene();
    void phasePhysics();
    void phaseActors();
    void actorTurn(Actor& actor, unsigned life);
    void deliverCollisions(Actor& actor, unsigned life);
    void deliverToPairListeners(Actor& actor, unsigned life, const Collision& event);
    void endOfStep();
    void advanceTransition();
    void compactLists();
    void cullFarActors();

    GameDataSource& data_;
    EngineDevices devices_;
    std::map<int, std::unique_ptr<ActorType>> types_;
    // The types by id, for the ids below kTypesByIdLimit (scripts look them up every step).
    static constexpr int kTypesByIdLimit = 4096;
    std::vector<ActorType*> typesById_;
    std::map<int, std::unique_ptr<Group>> groups_;
    std::map<int, std::unique_ptr<Sound>> sounds_;
    std::map<int, std::shared_ptr<BitmapFont>> fonts_;
    std::unordered_map<const AnimationDef*, std::shared_ptr<Image>> animationImages_;
    std::unordered_map<int, std::shared_ptr<Image>> backgroundImages_;
    std::unordered_map<std::string, Value> attributes_;
    std::vector<std::string> attributeOrder_;

    // The current scene.
    std::shared_ptr<const SceneDef> sceneDef_;
    std::string sceneName_;
    std::vector<std::unique_ptr<Layer>> layers_;
    std::map<int, Pool> pools_;
    std::vector<Actor*> actors_;
    std::map<int, std::vector<Actor*>> typeLists_;
    std::map<int, Actor*> sceneActors_;
    std::map<int, std::unique_ptr<Region>> regions_;
    std::vector<std::pair<std::string, std::shared_ptr<Script>>> sceneScripts_;  // behaviours, then the scene script
    // shoutToScene: the scripts each shout goes to, one buffer per depth of shouts within shouts.
    std::deque<std::vector<std::shared_ptr<Script>>> shoutBuffers_;
    std::size_t shoutDepth_ = 0;
    std::unique_ptr<PhysicsWorld> world_;
    std::vector<Layer::Picture> hud_;
    std::uint64_t pictureSerial_ = 0;  // the last picture attached to a layer or the HUD
    std::vector<Queued> nextScene_;
    Actor* lastCreated_ = nullptr;
    std::optional<int> unknownType_;  // the last actor type looked up, when it was not found
    std::uint64_t creationCounter_ = 0;
    bool listsDirty_ = false;

    std::vector<std::shared_ptr<SceneUpdate>> sceneUpdates_;
    std::vector<std::shared_ptr<SceneDraw>> sceneDraws_;
    // The pair listeners by the pair of keys they watch (pairOf), each list in
    // registration order; a pair keeps its list once it has one.
    std::vector<std::vector<std::shared_ptr<PairListener>>> pairListeners_;
    std::unordered_map<std::uint64_t, std::uint32_t> pairLists_;
    std::uint64_t pairSeq_ = 0;
    static std::uint64_t pairOf(int key1, int key2) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(key1)) << 32 | static_cast<std::uint32_t>(key2);
    }
    std::vector<std::shared_ptr<KeyStateListener>> keyListeners_;
    std::vector<std::string> changedControls_;  // phaseKeys: this step's changed controls
    std::vector<std::shared_ptr<AnyKeyListener>> anyKeyPressed_, anyKeyReleased_;
    std::vector<std::shared_ptr<MouseListener>> mousePressed_, mouseReleased_;

    std::vector<Timer> timers_;
    std::vector<std::uint32_t> freeTimers_;
    std::priority_queue<TimerKey, std::vector<TimerKey>, std::greater<TimerKey>> timerHeap_;
    std::uint64_t timerSeq_ = 0;

    std::vector<Contact> contacts_;
    std::vector<Collision> eventScratch_;
    std::vector<std::pair<Actor*, unsigned>> turns_;  // the actor phase's actors and their lives
    TransitionState transition_;
    Shake shake_;
    std::array<Channel, 32> channels_{};
    std::mt19937 rng_{12345};
    double carryMs_ = 0;
    double stepCostMs_ = 0;
    std::uint64_t steps_ = 0;
    bool inStep_ = false;
    bool exitRequested_ = false;
};

}  // namespace tarvex
