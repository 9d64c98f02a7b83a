#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Units.h"

namespace tarvex {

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

// Gives `fn` to `actor`, or with no actor to the owner's own actor; false when
// there is neither (and `fn` is left as it was). A recycled actor takes nothing.
template <class Fn>
bool addActorListener(Script* owner, Actor* actor, Fn& fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (!actor) return false;
    if (!actor->recycled) actor->addListener(share(owner), std::move(fn));
    return true;
}

// Adds a scene-wide listener of `fn` to `list`. A listener of an actor's script
// lasts as long as that life of the actor.
template <class L, class Fn>
L& addSceneListener(std::vector<std::shared_ptr<L>>& list, Script* owner, Fn fn) {
    auto l = std::make_shared<L>();
    l->owner = share(owner);
    if (owner && owner->ownActor()) {
        l->ownerActor = owner->ownActor();
        l->ownerLife = l->ownerActor->life();
    }
    l->fn = std::move(fn);
    list.push_back(l);
    return *l;
}
}  // namespace

void Engine::addUpdateListener(Script* owner, Actor* actor, Script::UpdateFn fn) {
    if (!addActorListener(owner, actor, fn)) addSceneListener(sceneUpdates_, owner, std::move(fn));
}

void Engine::addDrawListener(Script* owner, Actor* actor, Script::DrawFn fn) {
    if (!addActorListener(owner, actor, fn)) addSceneListener(sceneDraws_, owner, std::move(fn));
}

void Engine::addCollisionListener(Script* owner, Actor* actor, Script::CollisionFn fn) {
    if (!addActorListener(owner, actor, fn)) warnMissingActor("addCollisionListener");
}

void Engine::addMouseOverListener(Script* owner, Actor* actor, Script::MouseOverFn fn) {
    if (!addActorListener(owner, actor, fn)) warnMissingActor("addMouseOverActorListener");
}

void Engine::addSceneCollisionListener(Script* owner, int key1, int key2, Script::CollisionFn fn) {
    auto [at, added] = pairLists_.try_emplace(pairOf(key1, key2), static_cast<std::uint32_t>(pairListeners_.size()));
    if (added) pairListeners_.emplace_back();
    PairListener& l = addSceneListener(pairListeners_[at->second], owner, std::move(fn));
    l.key1 = key1;
    l.key2 = key2;
    l.seq = pairSeq_++;
}

void Engine::addKeyStateListener(Script* owner, const std::string& control, Script::KeyStateFn fn) {
    addSceneListener(keyListeners_, owner, std::move(fn)).control = control;
}

void Engine::addAnyKeyListener(Script* owner, bool pressed, Script::KeyEventFn fn) {
    addSceneListener(pressed ? anyKeyPressed_ : anyKeyReleased_, owner, std::move(fn));
}

void Engine::addMouseListener(Script* owner, bool pressed, Script::MouseFn fn) {
    addSceneListener(pressed ? mousePressed_ : mouseReleased_, owner, std::move(fn));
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
    if (actor) actor->taskScheduled();
    int m = stepsFor(ms, 1);  // a timer waits at least until the next step
    t.periodSteps = periodic ? m : 0;
    t.used = true;
    timerHeap_.push(TimerKey{steps_ + static_cast<std::uint64_t>(m), ++timerSeq_, slot});
}

// --- messages ------------------------------------------------------------------------------------------

void Engine::shoutToScene(const std::string& message) {
    // The scene's scripts as they are now (a custom event may change the list),
    // in a buffer of this depth of shouts within shouts, kept for the next shout.
    if (shoutDepth_ == shoutBuffers_.size()) shoutBuffers_.emplace_back();
    std::vector<std::shared_ptr<Script>>& scripts = shoutBuffers_[shoutDepth_];
    struct Depth {
        std::vector<std::shared_ptr<Script>>& scripts;
        std::size_t& depth;
        ~Depth() {
            scripts.clear();
            --depth;
        }
    } depth{scripts, ++shoutDepth_};
    for (const auto& entry : sceneScripts_) scripts.push_back(entry.second);
    for (const auto& s : scripts) {
        if (!s->enabled()) continue;
        if (!s->callCustomEvent(message)) s->forwardMessage(message);
    }
}

}  // namespace tarvex
