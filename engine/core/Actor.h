#pragma once
// Actor: a thing in the scene with a position, a body, an animation, a layer and
// its behaviours. Actors live in per-type pools owned by the scene: removing one
// recycles it, and a pointer to an actor stays valid until the scene ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Pool.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"

namespace tarvex {

class Engine;
struct Layer;

class Actor {
public:
    Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // Liveness: an actor counts while it is neither dead nor recycled.
    bool dead = false;
    bool recycled = false;
    bool isAlive() const { return !dead && !recycled && !dying; }
    bool dying = false;

    ActorType* getType() const { return type_; }
    Group* getGroup() const { return group_; }
    int getID() const { return sceneActorId_; }

    // --- position and size: the top-left corner in scene pixels -----------------
    double getX() const { return roundPixel(x_); }
    double getY() const { return roundPixel(y_); }
    double getXExact() const { return x_; }
    double getYExact() const { return y_; }
    double getXCenter() const { return roundPixel(x_ + width_ / 2); }
    double getYCenter() const { return roundPixel(y_ + height_ / 2); }
    // Moves the actor at once, keeping its speed and its collisions.
    void setX(double x);
    void setY(double y);
    void setXY(double x, double y);
    double getWidth() const { return width_; }
    double getHeight() const { return height_; }
    // Position relative to the camera (anchored actors: their screen position).
    double getScreenX() const;
    double getScreenY() const;

    // --- motion (1 velocity unit = kPixelsPerMetre, 10 pixels per second) ------------
    double getXVelocity() const { return vx_; }
    double getYVelocity() const { return vy_; }
    void setXVelocity(double v);
    void setYVelocity(double v);
    void applyImpulse(double dirX, double dirY, double magnitude);
    // Degrees: 0 right, 90 down, 180 left, 270 up.
    void applyImpulseInDirection(double angleDegrees, double magnitude);
    double getAngularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(double radiansPerSecond);
    double getAngle() const { return angle_; }  // radians
    void setAngle(double radians);
    void setIgnoreGravity(bool ignore);
    bool ignoresGravity() const { return ignoreGravity_; }
    void makeAlwaysSimulate(bool on = true) { alwaysSimulate_ = on; }
    bool isAlwaysSimulated() const { return alwaysSimulate_; }

    // --- appearance ---------------------------------------------------------------------
    // Switches to the named animation; the current one is not restarted; an
    // unknown name keeps the current animation.
    void setAnimation(const std::string& name);
    void setAnimation(const Value& name);
    void setAnimation(const char* name) { setAnimation(std::string(name ? name : "")); }
    std::string getAnimation() const { return animation_ ? animation_->name : std::string(); }
    const AnimationDef* currentAnimation() const { return animation_; }
    int getCurrentFrame() const { return frame_; }
    // Frames outside the animation are clamped to its first or last frame.
    void setCurrentFrame(int frame);
    int getNumFrames() const { return animation_ ? animation_->frameCount : 0; }
    void setFilter(const std::vector<TintFilter>& filters);
    void clearFilters() { tint_.reset(); }
    const std::optional<TintFilter>& tint() const { return tint_; }
    void disableActorDrawing() { drawing_ = false; }
    void enableActorDrawing() { drawing_ = true; }
    bool isDrawingEnabled() const { return drawing_; }
    void setAlpha(double a) { alpha_ = a; }
    double getAlpha() const { return alpha_; }
    double getScaleX() const { return scaleX_; }
    double getScaleY() const { return scaleY_; }
    void anchorToScreen() { anchored_ = true; }
    bool isAnchoredToScreen() const { return anchored_; }
    Layer* getLayer() const { return layer_; }
    int getLayerID() const;
    // Moves the actor to the scene's layer of that name; nothing happens when
    // there is none or the actor is on it already.
    void moveToLayer(const std::string& layerName);

    // --- tweens, advanced in game steps ------------------------------------------------
    void moveTo(double x, double y, double seconds, Easing easing = Linear::easeNone);
    void growTo(double scaleX, double scaleY, double seconds, Easing easing = Linear::easeNone);

    // --- mouse ------------------------------------------------------------------------------
    bool isMouseOver() const;
    bool isMouseDown() const;

    // --- messages and behaviours ---------------------------------------------------------
    // Delivered at once to every enabled behaviour (then the event script) that
    // has a custom event of that name; dropped when none has.
    void shout(const std::string& message);
    // Delivered to the one behaviour of that name.
    void say(const std::string& behaviourName, const std::string& message);
    Value getValue(const std::string& behaviourName, const std::string& attribute) const;
    void setValue(const std::string& behaviourName, const std::string& attribute, const Value& value);
    Script* getBehaviour(const std::string& behaviourName) const;
    Script* getEventScript() const;

    // The engine's own state of the actor, read by the physics world and the renderer.
    struct Physics {
        enum Dirty : unsigned {
            Position = 1, Velocity = 2, AngularVelocity = 4, Gravity = 8, Shape = 16, Bullet = 32, Angle = 64
        };
        unsigned dirty = 0;
        double impulseX = 0, impulseY = 0;  // applied at the next step
        bool bullet = false;                // continuous collision
        void* body = nullptr;               // the world's handle
    };
    Physics physics;

    // Written by the physics world after each step.
    void syncFromPhysics(double x, double y, double vx, double vy, double angle, double angularVelocity) {
        x_ = x; y_ = y; vx_ = vx; vy_ = vy; angle_ = angle; angularVelocity_ = angularVelocity;
    }
    // Life counter: grows at every creation from the pool.
    unsigned life() const { return life_; }
    // Whether the actor is still in the life `life` (neither recycled nor taken again).
    bool inLife(unsigned life) const { return !recycled && life_ == life; }

    static double roundPixel(double v);

    // --- the engine's side: what the engine does with its actors -------------------------
    // Starts a new life taken from the pool: the state of the last life is gone, the
    // actor shows its type's default animation (else its sprite's first) at (x, y).
    void beginLife(Engine* engine, ActorType* type, Group* group, int sceneActorId, Layer* layer,
                   std::uint64_t order, double x, double y);
    // Marks the actor recycled and lets go of its listeners and behaviours at once (a
    // listener that is running keeps its own copy until it returns); tweens stop.
    void retire();
    // Timed tasks bound to the current life that have not run or been dropped yet;
    // the engine counts them as it schedules and ends them.
    int pendingTasks() const { return pendingTasks_; }
    void taskScheduled() { ++pendingTasks_; }
    // A task of the life `life` ended; one of an earlier life counts no more.
    void taskEnded(unsigned life) {
        if (life == life_ && pendingTasks_ > 0) --pendingTasks_;
    }
    // Whether the actor is in the scene's actor, type and group lists.
    bool listedInScene() const { return listedInScene_; }
    void setListedInScene(bool listed) { listedInScene_ = listed; }

    struct BehaviourSlot {
        const std::string* name;  // the script's own behaviour name, kept for the program's life
        std::shared_ptr<Script> script;
    };
    // Attachment order; the event script comes last.
    const std::vector<BehaviourSlot>& behaviours() const { return behaviours_; }
    void attachBehaviour(std::shared_ptr<Script> script);  // under the script's behaviour name
    void attachEventScript(std::shared_ptr<Script> script);

    // One step of motion by the actor's own velocity, for an actor without a body.
    void moveByVelocity(double ms);

    // This step's collision events, filled after the physics step.
    void clearCollisions() { events_.clear(); }
    void addCollision(const Collision& event) { events_.push_back(event); }
    bool hasCollisions() const { return !events_.empty(); }
    // Moves the events into `into` (emptied first), so the buffers are reused from step to step.
    void takeCollisions(std::vector<Collision>& into) {
        into.clear();
        into.swap(events_);
    }

    // A listener of the actor's current life, owned by `owner` (nothing: no script).
    template <class Fn>
    void addListener(std::shared_ptr<Script> owner, Fn fn);
    // These call each listener registered before the call began that belongs to the
    // current life and to an enabled script, until a listener ends the life.
    void runMouseOverListeners();  // with the mouse state of this step
    void runCollisionListeners(const Collision& event);
    void runUpdateListeners(double elapsedMs);
    // Each drawing listener of the current life and an enabled script draws at the
    // actor's screen position.
    void runDrawListeners(G& g);
    // Tweens, then the animation, by one step of `ms`.
    void advanceStep(int ms) {
        advanceTweens();
        advanceAnimation(ms);
    }

private:
    struct Tween {
        bool active = false;
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
        int steps = 0, done = 0;
        Easing easing = Linear::easeNone;
    };
    template <class Fn>
    struct Listener {
        std::shared_ptr<Script> owner;
        unsigned life = 0;
        Fn fn;
    };
    template <class Fn>
    using Listeners = std::vector<std::shared_ptr<Listener<Fn>>>;
    template <class Fn>
    Listeners<Fn>& listeners();
    template <class Fn, class... Args>
    void callListeners(Listeners<Fn>& list, const Args&... args);

    void resetForLife();
    void dropScripts();
    void advanceAnimation(int ms);
    void advanceTweens();
    void applyAnimationSize();

    Engine* engine_ = nullptr;
    ActorType* type_ = nullptr;
    Group* group_ = nullptr;
    int sceneActorId_ = -1;
    unsigned life_ = 0;
    int pendingTasks_ = 0;
    std::uint64_t order_ = 0;  // creation order in the scene

    double x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    double vx_ = 0, vy_ = 0, angle_ = 0, angularVelocity_ = 0;
    double scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool ignoreGravity_ = false, alwaysSimulate_ = false, drawing_ = true, anchored_ = false;
    const AnimationDef* animation_ = nullptr;
    int frame_ = 0;
    int frameElapsedMs_ = 0;
    std::optional<TintFilter> tint_;
    Layer* layer_ = nullptr;
    Tween move_, grow_;

    std::vector<BehaviourSlot> behaviours_;  // attachment order, then the event script
    std::shared_ptr<Script> eventScript_;
    Listeners<Script::UpdateFn> updateListeners_;
    Listeners<Script::DrawFn> drawListeners_;
    Listeners<Script::CollisionFn> collisionListeners_;
    Listeners<Script::MouseOverFn> mouseOverListeners_;
    // While listeners of this actor run (how deep), the records of those dropped
    // meanwhile are kept here: a running listener's record must outlive its call.
    int calling_ = 0;
    std::vector<std::shared_ptr<const void>> dropped_;
    std::vector<Collision> events_;  // this step's collision events
    bool mouseWasOver_ = false;
    bool listedInScene_ = false;
};

template <class Fn>
Actor::Listeners<Fn>& Actor::listeners() {
    if constexpr (std::is_same_v<Fn, Script::UpdateFn>) return updateListeners_;
    else if constexpr (std::is_same_v<Fn, Script::DrawFn>) return drawListeners_;
    else if constexpr (std::is_same_v<Fn, Script::CollisionFn>) return collisionListeners_;
    else if constexpr (std::is_same_v<Fn, Script::MouseOverFn>) return mouseOverListeners_;
    else static_assert(sizeof(Fn) == 0, "no actor listener of this kind");
}

template <class Fn>
void Actor::addListener(std::shared_ptr<Script> owner, Fn fn) {
    auto l = makePooled<Listener<Fn>>();
    l->owner = std::move(owner);
    l->life = life_;
    l->fn = std::move(fn);
    listeners<Fn>().push_back(std::move(l));
}

}  // namespace tarvex
