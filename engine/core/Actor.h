#pragma once
// Actor: a thing in the scene with a position, a body, an animation, a layer and
// its behaviours. Actors live in per-type pools owned by the scene: removing one
// recycles it, and a pointer to an actor stays valid until the scene ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // --- motion (1 velocity unit = 10 pixels per second) --------------------------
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

    static double roundPixel(double v);

private:
    friend class Engine;

    struct Tween {
        bool active = false;
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
        int steps = 0, done = 0;
        Easing easing = Linear::easeNone;
    };
    struct BehaviourSlot {
        std::string name;
        std::shared_ptr<Script> script;
    };
    struct ListenerBase {
        std::shared_ptr<Script> owner;
        unsigned life = 0;
    };
    struct UpdateListener : ListenerBase { Script::UpdateFn fn; };
    struct DrawListener : ListenerBase { Script::DrawFn fn; };
    struct CollisionListener : ListenerBase { Script::CollisionFn fn; };
    struct MouseOverListener : ListenerBase { Script::MouseOverFn fn; };

    void resetForLife();
    void advanceAnimation(int ms);
    void advanceTweens();
    void applyAnimationSize();

    Engine* engine_ = nullptr;
    ActorType* type_ = nullptr;
    Group* group_ = nullptr;
    int sceneActorId_ = -1;
    unsigned life_ = 0;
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
    std::vector<std::shared_ptr<UpdateListener>> updateListeners_;
    std::vector<std::shared_ptr<DrawListener>> drawListeners_;
    std::vector<std::shared_ptr<CollisionListener>> collisionListeners_;
    std::vector<std::shared_ptr<MouseOverListener>> mouseOverListeners_;
    std::vector<Collision> events_;  // this step's collision events
    bool mouseWasOver_ = false;
    bool inTypeList_ = false;
};

}  // namespace tarvex
