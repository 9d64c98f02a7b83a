/*
 * Holds one actor's position, motion, animation, tweens, scripts and listeners, and is reused from
 * one life to the next. Most setters store a value and raise a bit in physics.dirty, so that the
 * change can be picked up later. beginLife starts a life through resetForLife, which raises life_;
 * retire ends it and drops the scripts. Handlers may end the life they run in, so the calling
 * loops compare life numbers and keep the running code alive until it returns.
 */
#include "engine/core/Actor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Units.h"

namespace tarvex {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double Actor::roundPixel(double v) { return std::floor(v + 0.5); }

void Actor::setX(double x) {
    x_ = x;
    // Placing the actor by hand ends a running moveTo on both axes; otherwise advanceTweens would
    // overwrite the new position.
    move_.active = false;
    physics.dirty |= Physics::Position;
}

void Actor::setY(double y) {
    y_ = y;
    move_.active = false;
    physics.dirty |= Physics::Position;
}

void Actor::setXY(double x, double y) {
    x_ = x;
    y_ = y;
    move_.active = false;
    physics.dirty |= Physics::Position;
}

double Actor::getScreenX() const {
    return anchored_ || !engine_ ? x_ : x_ - engine_->cameraX();
}

double Actor::getScreenY() const {
    return anchored_ || !engine_ ? y_ : y_ - engine_->cameraY();
}

void Actor::setXVelocity(double v) {
    vx_ = v;
    physics.dirty |= Physics::Velocity;
}

void Actor::setYVelocity(double v) {
    vy_ = v;
    physics.dirty |= Physics::Velocity;
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
    double len = std::sqrt(dirX * dirX + dirY * dirY);
    // A zero vector has no direction, and dividing by its length would put NaN into the
    // accumulated impulse.
    if (len == 0) return;
    // The direction is normalised, so its length does not matter: (3, 4) with magnitude 10 adds
    // (6, 8). Several impulses add up.
    physics.impulseX += dirX / len * magnitude;
    physics.impulseY += dirY / len * magnitude;
}

void Actor::applyImpulseInDirection(double angleDegrees, double magnitude) {
    // Degrees here, whereas setAngle takes radians.
    double r = angleDegrees * M_PI / 180.0;
    applyImpulse(std::cos(r), std::sin(r), magnitude);
}

void Actor::setAngularVelocity(double radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    physics.dirty |= Physics::AngularVelocity;
}

void Actor::setAngle(double radians) {
    angle_ = radians;
    physics.dirty |= Physics::Angle;
}

void Actor::setIgnoreGravity(bool ignore) {
    ignoreGravity_ = ignore;
    physics.dirty |= Physics::Gravity;
}

void Actor::applyAnimationSize() {
    if (!animation_) return;
    width_ = animation_->width;
    height_ = animation_->height;
}

void Actor::setAnimation(const std::string& name) {
    // Asking for the animation already playing does not restart it, so a script may repeat the
    // call at every step.
    if (animation_ && animation_->name == name) return;
    const SpriteDef* sprite = type_ ? type_->sprite() : nullptr;
    const AnimationDef* next = sprite ? sprite->find(name) : nullptr;
    if (!next) {
        Log::once("Warning: actor type " + std::to_string(type_ ? type_->ID() : -1) + " has no animation '" + name +
                  "'");
        return;
    }
    animation_ = next;
    frame_ = 0;
    frameElapsedMs_ = 0;
    applyAnimationSize();
    physics.dirty |= Physics::Shape;
}

void Actor::setAnimation(const Value& name) {
    if (!name.isText()) {
        Log::once("Warning: setAnimation with no animation name (" + name.toString() + ")");
        return;
    }
    setAnimation(name.asText());
}

void Actor::setCurrentFrame(int frame) {
    if (!animation_) return;
    // The inner max keeps the upper bound at 0 when there are no frames, since std::clamp needs
    // ordered bounds. With 4 frames, 9 becomes 3 and -1 becomes 0.
    frame_ = std::clamp(frame, 0, std::max(0, animation_->frameCount - 1));
    frameElapsedMs_ = 0;
}

void Actor::setFilter(const std::vector<TintFilter>& filters) {
    // One tint is kept: the last in the list wins, and an empty list removes it.
    if (filters.empty()) tint_.reset();
    else tint_ = filters.back();
}

int Actor::getLayerID() const { return layer_ ? layer_->id : -1; }

void Actor::moveToLayer(const std::string& layerName) {
    if (!engine_) return;
    Layer* l = engine_->layerByName(layerName);
    // Asking for the present layer changes nothing, so it does not raise the actor within that
    // layer.
    if (!l || l == layer_) return;
    layer_ = l;
    order_ = ++engine_->creationCounter_;  // drawn above what the layer already holds
}

void Actor::moveTo(double x, double y, double seconds, Easing easing) {
    int steps = stepsFor(seconds * 1000.0, 0);
    // Too short for a single step: the actor is placed at once, and advanceTweens never divides by
    // zero steps.
    if (steps <= 0) {
        setXY(x, y);
        return;
    }
    move_ = Tween{true, x_, y_, x, y, steps, 0, easing ? easing : Linear::easeNone};
}

void Actor::growTo(double sx, double sy, double seconds, Easing easing) {
    int steps = stepsFor(seconds * 1000.0, 0);
    if (steps <= 0) {
        scaleX_ = sx;
        scaleY_ = sy;
        grow_.active = false;
        return;
    }
    grow_ = Tween{true, scaleX_, scaleY_, sx, sy, steps, 0, easing ? easing : Linear::easeNone};
}

void Actor::advanceTweens() {
    if (move_.active) {
        // Counted before easing, so the first call already moves: from 100 to 200 in 4 steps, an
        // even easing gives 125, 150, 175, 200.
        ++move_.done;
        double t = move_.easing(static_cast<double>(move_.done) / move_.steps);
        // Written directly, because setXY would end the tween after its first step.
        x_ = move_.fromX + (move_.toX - move_.fromX) * t;
        y_ = move_.fromY + (move_.toY - move_.fromY) * t;
        physics.dirty |= Physics::Position;
        if (move_.done >= move_.steps) {
            // Lands exactly on the target, whatever the easing returned for 1.
            x_ = move_.toX;
            y_ = move_.toY;
            move_.active = false;
        }
    }
    if (grow_.active) {
        ++grow_.done;
        double t = grow_.easing(static_cast<double>(grow_.done) / grow_.steps);
        scaleX_ = grow_.fromX + (grow_.toX - grow_.fromX) * t;
        scaleY_ = grow_.fromY + (grow_.toY - grow_.fromY) * t;
        if (grow_.done >= grow_.steps) {
            scaleX_ = grow_.toX;
            scaleY_ = grow_.toY;
            grow_.active = false;
        }
    }
}

void Actor::advanceAnimation(int ms) {
    if (!animation_ || animation_->frameCount <= 1) return;
    const auto& d = animation_->durationsMs;
    auto duration = [&](int f) {
        if (d.empty()) return 0;
        // A single duration serves all frames; a list that is too short lends its last entry to
        // the remaining ones.
        return d.size() == 1 ? d[0] : d[static_cast<size_t>(std::min<int>(f, static_cast<int>(d.size()) - 1))];
    };
    int dur = duration(frame_);
    if (dur <= 0) return;  // a frame without a duration holds
    frameElapsedMs_ += ms;
    // One call may pass several frames: at 100 ms each, 250 ms from frame 0 leads to frame 2 with
    // 50 ms carried over.
    while (frameElapsedMs_ >= dur) {
        frameElapsedMs_ -= dur;
        if (frame_ + 1 < animation_->frameCount) {
            ++frame_;
        } else if (animation_->loop) {
            frame_ = 0;
        } else {
            frameElapsedMs_ = 0;
            return;
        }
        dur = duration(frame_);
        // Going on would skip a zero-length frame at once instead of holding it.
        if (dur <= 0) return;
    }
}

bool Actor::isMouseOver() const {
    double mx = Input::mouseX(), my = Input::mouseY();
    double sx = getScreenX(), sy = getScreenY();
    // The right and bottom edges are excluded: 32 pixels from 100 cover 100 up to, but not
    // including, 132. Scale and angle play no part.
    return mx >= sx && mx < sx + width_ && my >= sy && my < sy + height_;
}

bool Actor::isMouseDown() const { return Input::mouseDown() && isMouseOver(); }

void Actor::shout(const std::string& message) {
    if (recycled) return;
    unsigned life = life_;
    // A copy: a handler may recycle the actor (and so clear its behaviours).
    auto slots = behaviours_;
    bool handled = false;
    for (auto& slot : slots) {
        // recycled shows a life that ended; life_ also shows one that ended and began again, when
        // recycled is false once more.
        if (life != life_ || recycled) return;
        if (!slot.script->enabled()) continue;
        if (slot.script->callCustomEvent(message)) handled = true;
        else slot.script->forwardMessage(message);
    }
    (void)handled;  // a message that nobody handles is dropped
}

void Actor::say(const std::string& behaviourName, const std::string& message) {
    if (recycled) return;
    for (auto& slot : behaviours_) {
        if (*slot.name != behaviourName) continue;
        // Keeps the script alive if its handler clears behaviours_. The return after the call
        // matters too, as the loop's iterator may then be invalid.
        auto keep = slot.script;
        if (!keep->enabled()) return;
        if (!keep->callCustomEvent(message)) keep->forwardMessage(message);
        return;
    }
}

// The pointer is borrowed from behaviours_, so do not keep it past dropScripts. Null when no
// behaviour has the name.
Script* Actor::getBehaviour(const std::string& behaviourName) const {
    for (const auto& slot : behaviours_)
        if (*slot.name == behaviourName) return slot.script.get();
    return nullptr;
}

Script* Actor::getEventScript() const { return eventScript_.get(); }

Value Actor::getValue(const std::string& behaviourName, const std::string& attribute) const {
    Script* s = getBehaviour(behaviourName);
    if (!s) {
        Log::once("Warning: Behavior does not exist - " + behaviourName);
        return {};
    }
    return s->getAttribute(s->internalName(attribute));
}

void Actor::setValue(const std::string& behaviourName, const std::string& attribute, const Value& value) {
    Script* s = getBehaviour(behaviourName);
    if (!s) {
        Log::once("Warning: Behavior does not exist - " + behaviourName);
        return;
    }
    s->setAttribute(s->internalName(attribute), value);
}

void Actor::resetForLife() {
    dead = recycled = dying = false;
    // Listeners stamped with an earlier number no longer match and are not called.
    ++life_;
    pendingTasks_ = 0;
    x_ = y_ = 0;
    vx_ = vy_ = angle_ = angularVelocity_ = 0;
    scaleX_ = scaleY_ = alpha_ = 1;
    ignoreGravity_ = false;
    alwaysSimulate_ = type_ ? type_->def().body.alwaysSimulate : false;
    drawing_ = true;
    anchored_ = false;
    animation_ = nullptr;
    frame_ = frameElapsedMs_ = 0;
    tint_.reset();
    move_ = Tween{};
    grow_ = Tween{};
    physics.dirty = ~0u;
    physics.impulseX = physics.impulseY = 0;
    physics.bullet = type_ ? type_->def().body.bullet : false;
    dropScripts();
    events_.clear();
    mouseWasOver_ = false;
}

void Actor::dropScripts() {
    // A listener is running: destroying it now would free the function being executed. The lists
    // move to dropped_, which callListeners empties when its outermost call ends.
    if (calling_ > 0) {
        auto keep = [&](auto& list) {
            for (auto& l : list) dropped_.push_back(std::move(l));
        };
        keep(updateListeners_);
        keep(drawListeners_);
        keep(collisionListeners_);
        keep(mouseOverListeners_);
    }
    updateListeners_.clear();
    drawListeners_.clear();
    collisionListeners_.clear();
    mouseOverListeners_.clear();
    behaviours_.clear();
    eventScript_.reset();
}

// --- the engine's side ---------------------------------------------------------------------

void Actor::beginLife(Engine* engine, ActorType* type, Group* group, int sceneActorId, Layer* layer,
                      std::uint64_t order, double x, double y) {
    engine_ = engine;
    type_ = type;
    // Needs type_ already set, as it reads the type's body settings; everything assigned below
    // would be wiped if it came earlier.
    resetForLife();
    group_ = group;
    sceneActorId_ = sceneActorId;
    layer_ = layer;
    order_ = order;
    const SpriteDef* sprite = type ? type->sprite() : nullptr;
    const AnimationDef* anim = nullptr;
    if (sprite) {
        anim = sprite->find(type->def().defaultAnimation);
        // An unknown default name falls back to the sprite's first animation.
        if (!anim && !sprite->animations.empty()) anim = &sprite->animations.front();
    }
    animation_ = anim;
    applyAnimationSize();
    x_ = x;
    y_ = y;
}

void Actor::retire() {
    // life_ stays unchanged until the next beginLife; meanwhile this flag stops shout and say.
    recycled = true;
    dropScripts();
    move_.active = grow_.active = false;
}

void Actor::attachBehaviour(std::shared_ptr<Script> script) {
    // Taken before the script is moved away. The slot stores a pointer, not a copy, and so depends
    // on the script beside it.
    const std::string* name = &script->behaviourName();
    behaviours_.push_back({name, std::move(script)});
}

void Actor::attachEventScript(std::shared_ptr<Script> script) {
    eventScript_ = script;
    // Also listed as a behaviour, so shout, say and getBehaviour reach it like the others.
    behaviours_.push_back({&eventScript_->behaviourName(), std::move(script)});
}

void Actor::moveByVelocity(double ms) {
    x_ += vx_ * kPixelsPerMetre * ms / 1000.0;
    y_ += vy_ * kPixelsPerMetre * ms / 1000.0;
    angle_ += angularVelocity_ * ms / 1000.0;
    // Pending changes and impulses are discarded here, not applied, so they do not pile up from
    // step to step.
    physics.dirty = 0;
    physics.impulseX = physics.impulseY = 0;
}

template <class Fn, class... Args>
void Actor::callListeners(Listeners<Fn>& list, const Args&... args) {
    const unsigned life = life_;
    // By index, up to the count at the start: a listener may add listeners or end the life.
    const size_t count = list.size();
    // Counts nested calls; as a destructor it also counts down when a listener throws.
    struct Calling {
        Actor& a;
        explicit Calling(Actor& actor) : a(actor) { ++a.calling_; }
        ~Calling() {
            if (--a.calling_ == 0) a.dropped_.clear();
        }
    } calling(*this);
    for (size_t k = 0; k < count && k < list.size() && inLife(life); ++k) {
        // Held by the list, or by dropped_ once the list is cleared while it runs.
        const Listener<Fn>* l = list[k].get();
        // A listener without an owner runs regardless; one whose owner is disabled is skipped but
        // stays in the list.
        if (l->life == life && (!l->owner || l->owner->enabled())) l->fn(args...);
    }
}

void Actor::runMouseOverListeners() {
    if (mouseOverListeners_.empty()) return;
    bool over = isMouseOver();
    MouseState state;
    // Entering comes first: a pointer that arrives with the button pressed reports Entered, not
    // Pressed.
    if (over && !mouseWasOver_) state = MouseState::Entered;
    else if (over) state = Input::mousePressed()    ? MouseState::Pressed
                           : Input::mouseReleased() ? MouseState::Released
                           : Input::mouseDown()     ? MouseState::Held
                                                    : MouseState::Over;
    else if (mouseWasOver_) state = MouseState::Exited;
    else state = MouseState::Outside;
    // Stored before the calls, since a listener may start a new life, whose cleared flag must not
    // be overwritten.
    mouseWasOver_ = over;
    callListeners(mouseOverListeners_, state);
}

void Actor::runCollisionListeners(const Collision& event) { callListeners(collisionListeners_, event); }

void Actor::runUpdateListeners(double elapsedMs) { callListeners(updateListeners_, elapsedMs); }

void Actor::runDrawListeners(G& g) {
    // A drawing listener may recycle the actor, or even take it again from the pool:
    // each listener is checked against the life of the moment.
    const size_t count = drawListeners_.size();
    for (size_t k = 0; k < count && k < drawListeners_.size(); ++k) {
        // This copy keeps the listener alive during its call; calling_ is not raised here, so
        // dropScripts would not save it.
        auto l = drawListeners_[k];
        if (l->life != life_ || (l->owner && !l->owner->enabled())) continue;
        // Done afresh for each listener, so that one's drawing state does not reach the next and a
        // move made in between counts.
        g.resetState();
        g.translateX = getScreenX();
        g.translateY = getScreenY();
        l->fn(g, 0, 0);
    }
}

}  // namespace tarvex
