#include "engine/core/Engine.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace tarvex {

namespace {
int stepsFor(double ms) {
    // Clamped before the cast: a delay beyond an int of steps (or infinite) waits "for ever".
    double m = std::ceil(ms / Engine::kStepMs - 1e-9);
    if (!(m >= 1)) return 1;
    return m >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(m);
}
}  // namespace

// --- listeners and timers ------------------------------------------------------------------------

namespace {
std::shared_ptr<Script> share(Script* s) {
    if (!s) return nullptr;
    try {
        return s->shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        return nullptr;  // a script not owned by the engine (tests)
    }
}
}  // namespace

void Engine::addUpdateListener(Script* owner, Actor* actor, Script::UpdateFn fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (actor) {
        if (actor->recycled) return;
        actor->addListener(share(owner), std::move(fn));
        return;
    }
    auto l = std::make_shared<SceneUpdate>();
    l->owner = share(owner);
    l->fn = std::move(fn);
    sceneUpdates_.push_back(std::move(l));
}

void Engine::addDrawListener(Script* owner, Actor* actor, Script::DrawFn fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (actor) {
        if (actor->recycled) return;
        actor->addListener(share(owner), std::move(fn));
        return;
    }
    auto l = std::make_shared<SceneDraw>();
    l->owner = share(owner);
    l->fn = std::move(fn);
    sceneDraws_.push_back(std::move(l));
}

void Engine::addCollisionListener(Script* owner, Actor* actor, Script::CollisionFn fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (!actor) {
        warnMissingActor("addCollisionListener");
        return;
    }
    if (actor->recycled) return;
    actor->addListener(share(owner), std::move(fn));
}

namespace {
template <class L>
void setOwner(L& l, Script* owner, const std::shared_ptr<Script>& shared) {
    l.owner = shared;
    if (owner && owner->ownActor()) {
        l.ownerActor = owner->ownActor();
        l.ownerLife = l.ownerActor->life();
    }
}
}  // namespace

void Engine::addSceneCollisionListener(Script* owner, int key1, int key2, Script::CollisionFn fn) {
    auto l = std::make_shared<PairListener>();
    setOwner(*l, owner, share(owner));
    l->key1 = key1;
    l->key2 = key2;
    l->fn = std::move(fn);
    pairListeners_.push_back(std::move(l));
}

void Engine::addKeyStateListener(Script* owner, const std::string& control, Script::KeyStateFn fn) {
    auto l = std::make_shared<KeyStateListener>();
    setOwner(*l, owner, share(owner));
    l->control = control;
    l->fn = std::move(fn);
    keyListeners_.push_back(std::move(l));
}

void Engine::addAnyKeyListener(Script* owner, bool pressed, Script::KeyEventFn fn) {
    auto l = std::make_shared<AnyKeyListener>();
    setOwner(*l, owner, share(owner));
    l->fn = std::move(fn);
    (pressed ? anyKeyPressed_ : anyKeyReleased_).push_back(std::move(l));
}

void Engine::addMouseListener(Script* owner, bool pressed, Script::MouseFn fn) {
    auto l = std::make_shared<MouseListener>();
    setOwner(*l, owner, share(owner));
    l->fn = std::move(fn);
    (pressed ? mousePressed_ : mouseReleased_).push_back(std::move(l));
}

void Engine::addMouseOverListener(Script* owner, Actor* actor, Script::MouseOverFn fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (!actor) {
        warnMissingActor("addMouseOverActorListener");
        return;
    }
    if (actor->recycled) return;
    actor->addListener(share(owner), std::move(fn));
}

void Engine::addTimer(Script* owner, double ms, Script::TaskFn fn, Actor* actor, bool periodic) {
    if (!sceneDef_) return;
    std::uint32_t slot;
    if (!freeTimers_.empty()) {
        slot = freeTimers_.back();
        freeTimers_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(timers_.size());
        timers_.emplace_back();
    }
    Timer& t = timers_[slot];
    t.fn = std::move(fn);
    t.owner = share(owner);
    t.actor = actor;
    t.actorLife = actor ? actor->life() : 0;
    int m = stepsFor(ms);
    t.periodSteps = periodic ? m : 0;
    t.used = true;
    timerHeap_.push(TimerKey{steps_ + static_cast<std::uint64_t>(m), ++timerSeq_, slot});
}

// --- messages ------------------------------------------------------------------------------------------

void Engine::shoutToScene(const std::string& message) {
    auto scripts = sceneScripts_;
    for (auto& [name, s] : scripts) {
        if (!s->enabled()) continue;
        if (!s->callCustomEvent(message)) s->forwardMessage(message);
    }
}

}  // namespace tarvex
