#pragma once
// Script: the base of every behaviour and event script. It carries the
// behaviour's attributes (registered once each in the constructor: display name,
// internal name, member), its custom events (member functions registered by
// name), its enabled flag, and the engine operations the game code calls by
// their engine names (Script::runLater, Script::createRecycledActor, ...).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Drawing.h"
#include "engine/core/Pool.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"

namespace tarvex {

class Actor;
class Engine;

class Script : public std::enable_shared_from_this<Script> {
public:
    // Layers that new actors go to.
    static constexpr int FRONT = 0;
    static constexpr int MIDDLE = 1;
    static constexpr int BACK = 2;

    Script() = default;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    virtual ~Script() = default;

    virtual void init() {}
    // Called with a message that names none of this script's custom events.
    virtual void forwardMessage(const std::string& message) { (void)message; }

    // --- the behaviour record -------------------------------------------------
    const std::string& behaviourName() const { return *behaviourName_; }
    const std::string& className() const { return *className_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The actor the script belongs to; nothing for scene scripts.
    virtual Actor* ownActor() const { return nullptr; }

    // --- attributes ------------------------------------------------------------
    // The internal name for a display or internal name ("Bullet Velocity" ->
    // "_BulletVelocity"); "" when unknown.
    std::string internalName(const std::string& name) const;
    // The display names that internalName() knows, each once, in text order.
    std::vector<std::string> displayNames() const;
    bool hasAttribute(const std::string& internalName) const;
    Value getAttribute(const std::string& internalName) const;
    // Writes by internal name; false when the script has no such attribute.
    bool setAttribute(const std::string& internalName, const Value& value);
    std::vector<std::string> attributeNames() const;
    // Notes an attribute write made after construction.
    void propertyChanged(std::string_view internalName, const Value& value);

    // --- custom events ------------------------------------------------------------
    bool hasCustomEvent(const std::string& name) const;
    // Calls the custom event `name`; false when the script has none of that name.
    bool callCustomEvent(const std::string& name);
    std::vector<std::string> customEventNames() const;

    // --- listeners (owned by this script; see the engine for when each runs) ----
    using UpdateFn = std::function<void(double elapsedMs)>;
    using DrawFn = std::function<void(G& g, double x, double y)>;
    using CollisionFn = std::function<void(const Collision& event)>;
    using KeyStateFn = std::function<void(bool pressed, bool released)>;
    using KeyEventFn = std::function<void(const KeyEvent& event)>;
    using MouseFn = std::function<void()>;
    using MouseOverFn = std::function<void(MouseState mouseState)>;
    using TaskFn = std::function<void()>;

    // With no actor, the listener belongs to the script's own actor, or for a
    // scene script to the scene.
    void addWhenUpdatedListener(Actor* actor, UpdateFn fn);
    void addWhenDrawingListener(Actor* actor, DrawFn fn);
    void addCollisionListener(Actor* actor, CollisionFn fn);
    // Keys are a group's ID + GROUP_KEY_OFFSET, or an actor type's ID.
    void addSceneCollisionListener(int key1, int key2, CollisionFn fn);
    void addKeyStateListener(const Value& control, KeyStateFn fn);
    void addAnyKeyPressedListener(KeyEventFn fn);
    void addAnyKeyReleasedListener(KeyEventFn fn);
    void addMousePressedListener(MouseFn fn);
    void addMouseReleasedListener(MouseFn fn);
    void addMouseOverActorListener(Actor* actor, MouseOverFn fn);

    // --- timers ----------------------------------------------------------------------
    // A timer bound to an actor is dropped without running once that actor is not alive.
    void runLater(double delayMs, TaskFn fn, Actor* actor = nullptr);
    void runPeriodically(double intervalMs, TaskFn fn, Actor* actor = nullptr);

    // --- actors ------------------------------------------------------------------------
    static Actor* createRecycledActor(ActorType* type, double x, double y, int layer);
    static Actor* getLastCreatedActor();
    static void createActorInNextScene(ActorType* type, double x, double y, int layer);
    static void recycleActor(Actor* actor);
    static ActorType* getActorType(int id);
    static Group* getActorGroup(int id);
    static const std::vector<Actor*>& getActorsOfType(ActorType* type);
    static Actor* getActor(int sceneActorId);
    // Whether `group` is the same object as `type` or `group2` (a group is never a type).
    static bool sameAsAny(const Group* group, const ActorType* type, const Group* group2) {
        (void)type;
        return group != nullptr && group == group2;
    }
    static void makeActorNotPassThroughTerrain(Actor* actor);

    // --- scenes ------------------------------------------------------------------------
    static void switchScene(int sceneId, std::shared_ptr<Transition> leave = nullptr,
                            std::shared_ptr<Transition> enter = nullptr);
    static std::shared_ptr<Transition> createFadeOut(double seconds, std::uint32_t colour = 0x000000);
    static std::shared_ptr<Transition> createFadeIn(double seconds, std::uint32_t colour = 0x000000);
    static std::shared_ptr<Transition> createCrossfadeTransition(double seconds);
    static bool isTransitioning();
    // Valid until the scene changes.
    static const std::string& getCurrentSceneName();
    static int getCurrentScene();
    static double getScreenX();
    static double getScreenY();
    static double getScreenWidth();
    static double getScreenHeight();
    static void exitGame();

    // --- messages and values of other behaviours -----------------------------------
    static void shoutToScene(const std::string& message);
    static Value getValueForScene(const std::string& behaviourName, const std::string& attribute);
    static void setValueForScene(const std::string& behaviourName, const std::string& attribute,
                                 const Value& value);

    // --- sound ---------------------------------------------------------------------------
    static Sound* getSound(int id);
    static void playSoundOnChannel(Sound* sound, int channel);
    static void loopSoundOnChannel(Sound* sound, int channel);
    static void stopSoundOnChannel(int channel);
    static void stopAllSounds();
    static void setVolumeForChannel(double volume, int channel);

    // --- input -----------------------------------------------------------------------------
    static bool isKeyDown(const Value& control);
    static bool isKeyPressed(const Value& control);
    static bool isKeyReleased(const Value& control);
    static void simulateKeyPress(const Value& control);
    static void simulateKeyRelease(const Value& control);
    static double getMouseX();
    static double getMouseY();
    static bool isMouseDown();
    static bool isMousePressed();
    static bool isMouseReleased();

    // --- pictures, effects, text -------------------------------------------------------
    static TintFilter createTintFilter(std::uint32_t colour, double amount) { return TintFilter{colour, amount}; }
    static void startShakingScreen(double intensity, double seconds);
    // A picture of the actor's current animation frame, without rotation.
    static std::shared_ptr<BitmapData> getImageForActor(Actor* actor);
    // A picture of its own showing what `image` shows, to keep or attach apart
    // from the picture it was made from; nothing for nothing.
    static std::shared_ptr<BitmapData> copyImage(const std::shared_ptr<BitmapData>& image);
    // Layer reference kind 0: `ref` is a layer's numeric ID as text; 1: a layer's name.
    static void attachImageToLayer(const std::shared_ptr<BitmapData>& image, int refKind, const std::string& ref,
                                   double x, double y, int position);
    static void attachImageToHUD(const std::shared_ptr<BitmapData>& image, double x, double y);
    static std::shared_ptr<BitmapFont> getFont(int id);

    // --- the rest ------------------------------------------------------------------------
    static int randomInt(int low, int high);
    static double asNumber(const Value& v) { return v.asNumber(); }
    static void saveGame(const std::string& name, std::function<void(bool success)> done);
    static void loadGame(const std::string& name, std::function<void(bool success)> done);
    static void openURLInBrowser(const std::string& url);

protected:
    // Registers an attribute held in `member`; its current value is the default.
    template <class T>
    void attribute(const char* displayName, const char* internal, T& member);
    template <class C>
    void customEvent(const char* name, void (C::*handler)()) {
        events_.push_back({name, static_cast<void (Script::*)()>(handler)});
    }

private:
    friend class Engine;

    enum class AttrKind { Number, Boolean, Integer, Text, Dynamic, ActorRef, ActorTypeRef, GroupRef, RegionRef,
                          SceneRef, ImageRef };
    struct Attr {
        const char* display;
        const char* internal;
        AttrKind kind;
        unsigned written;  // when the display name was given (the latest one counts)
        void* member;
    };
    struct FormerName {
        const char* display;
        const char* internal;
        unsigned written;
    };
    struct Event {
        const char* name;
        void (Script::*handler)();
    };
    // A short table held in the script itself: up to N entries need no heap (the
    // scripts of every actor fit), a longer one moves to the heap whole.
    template <class T, std::size_t N>
    class Table {
    public:
        void push_back(const T& t) {
            if (!spill_.empty() || size_ == N) {
                if (spill_.empty()) spill_.assign(inline_, inline_ + N);
                spill_.push_back(t);
            } else {
                inline_[size_] = t;
            }
            ++size_;
        }
        const T* begin() const { return spill_.empty() ? inline_ : spill_.data(); }
        const T* end() const { return begin() + size_; }
        T* begin() { return spill_.empty() ? inline_ : spill_.data(); }
        T* end() { return begin() + size_; }
        std::size_t size() const { return size_; }

    private:
        T inline_[N];
        std::vector<T> spill_;
        std::size_t size_ = 0;
    };

    void addAttr(const char* display, const char* internal, AttrKind kind, void* member);
    const Attr* findAttr(const std::string& internalName) const;

    Table<Attr, 8> attrs_;
    Table<Event, 8> events_;
    // Display names that no attribute shows any more (registered again under
    // another one), with the internal name they still stand for. Never filled by
    // the game's scripts.
    std::vector<FormerName> formerNames_;
    unsigned written_ = 0;
    // Names kept once for all scripts (see Engine::createScript).
    const std::string* behaviourName_ = &kNoName;
    const std::string* className_ = &kNoName;
    static inline const std::string kNoName;
    bool enabled_ = true;
};

template <class T>
void Script::attribute(const char* displayName, const char* internal, T& member) {
    using U = std::remove_cv_t<T>;
    AttrKind kind;
    if constexpr (std::is_same_v<U, double>) kind = AttrKind::Number;
    else if constexpr (std::is_same_v<U, bool>) kind = AttrKind::Boolean;
    else if constexpr (std::is_same_v<U, int>) kind = AttrKind::Integer;
    else if constexpr (std::is_same_v<U, std::string>) kind = AttrKind::Text;
    else if constexpr (std::is_same_v<U, Value>) kind = AttrKind::Dynamic;
    else if constexpr (std::is_same_v<U, Actor*>) kind = AttrKind::ActorRef;
    else if constexpr (std::is_same_v<U, ActorType*>) kind = AttrKind::ActorTypeRef;
    else if constexpr (std::is_same_v<U, Group*>) kind = AttrKind::GroupRef;
    else if constexpr (std::is_same_v<U, const Region*>) kind = AttrKind::RegionRef;
    else if constexpr (std::is_same_v<U, Scene*>) kind = AttrKind::SceneRef;
    else if constexpr (std::is_same_v<U, std::shared_ptr<BitmapData>>) kind = AttrKind::ImageRef;
    else static_assert(sizeof(U) == 0, "unsupported attribute type");
    addAttr(displayName, internal, kind, static_cast<void*>(&member));
}

// A behaviour or event script of an actor.
class ActorScript : public Script {
public:
    explicit ActorScript(Actor* a) : actor(a) {}
    Actor* ownActor() const override { return actor; }
    Actor* actor;
};

// A scene behaviour or a scene's event script.
class SceneScript : public Script {
public:
    SceneScript() = default;
};

// Creates script classes by their full name ("scripts.Design_5_5_Control").
class ScriptRegistry {
public:
    // `actor` is the script's actor, or nothing for scene scripts.
    using Factory = std::function<std::shared_ptr<Script>(Actor* actor)>;
    static void add(const std::string& fullName, Factory factory);
    static bool has(const std::string& fullName);
    // Nothing when no class of that name is registered.
    static std::shared_ptr<Script> create(const std::string& fullName, Actor* actor);
    static std::vector<std::string> names();
};

namespace detail {
template <class C>
struct ScriptRegistration {
    explicit ScriptRegistration(const char* fullName) {
        ScriptRegistry::add(fullName, [](Actor* actor) -> std::shared_ptr<Script> {
            if constexpr (std::is_constructible_v<C, Actor*>) {
                return makePooled<C>(actor);
            } else {
                (void)actor;
                return makePooled<C>();
            }
        });
    }
};
}  // namespace detail

// Registers class `C` under "scripts.C" at static initialisation.
#define TARVEX_REGISTER_SCRIPT(C) \
    static const ::tarvex::detail::ScriptRegistration<C> tarvex_registration_##C("scripts." #C)

}  // namespace tarvex
