#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"

namespace tarvex {

// --- the loop ------------------------------------------------------------------------------------

void Engine::start(int sceneId) { loadScene(sceneId); }

int Engine::frame(double elapsedMs) {
    if (elapsedMs < 0) elapsedMs = 0;
    carryMs_ += std::min(elapsedMs, 200.0);
    using Clock = std::chrono::steady_clock;
    const bool timed = SHOW_STATS;
    const Clock::time_point from = timed ? Clock::now() : Clock::time_point{};
    int n = 0;
    while (carryMs_ > kStepMs && !exitRequested_) {
        carryMs_ -= kStepMs;
        step();
        ++n;
    }
    if (timed && n > 0) stepCostMs_ = std::chrono::duration<double, std::milli>(Clock::now() - from).count() / n;
    return n;
}

void Engine::step() {
    if (!sceneDef_) return;
    // Counted before the timers run: a timer added during step 10 with a wait of 1 is due at 11
    // and fires in the next step.
    ++steps_;
    inStep_ = true;
    Input::beginStep();
    phaseMouse();
    phaseTimers();
    phaseKeys();
    phaseScene();
    phasePhysics();
    phaseActors();
    Input::endStep();
    inStep_ = false;
    endOfStep();
}

// A pooled actor can return under the same pointer, so the life number tells whether it is still
// the one that registered. A listener without an owner actor stays live until its list is cleared.
bool Engine::SceneListener::live() const {
    if (ownerActor && (ownerActor->recycled || ownerActor->life() != ownerLife)) return false;
    return true;
}

namespace {
// Calls each listener registered before the call began, until `stop` holds;
// listeners of a disabled script and listeners whose owner actor is gone are skipped.
template <class L, class Stop, class F>
void dispatchUntil(std::vector<std::shared_ptr<L>>& list, Stop&& stop, F&& call) {
    // The size is fixed up front, so a listener added by a call waits for the next dispatch; the
    // second bound covers a list that shrinks meanwhile.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size() && !stop(); ++i) {
        // This copy keeps the listener alive if its own call makes the vector reallocate or clears
        // it.
        std::shared_ptr<L> l = list[i];
        if (!l->live()) continue;
        if (l->owner && !l->owner->enabled()) continue;
        call(*l);
    }
}

template <class L, class F>
void dispatch(std::vector<std::shared_ptr<L>>& list, F&& call) {
    dispatchUntil(list, [] { return false; }, std::forward<F>(call));
}
}  // namespace

void Engine::phaseMouse() {
    if (Input::mousePressed()) dispatch(mousePressed_, [](MouseListener& l) { l.fn(); });
    if (Input::mouseReleased()) dispatch(mouseReleased_, [](MouseListener& l) { l.fn(); });
    for (int code : Input::keysPressed()) {
        KeyEvent e{code};
        dispatch(anyKeyPressed_, [&](AnyKeyListener& l) { l.fn(e); });
    }
    for (int code : Input::keysReleased()) {
        KeyEvent e{code};
        dispatch(anyKeyReleased_, [&](AnyKeyListener& l) { l.fn(e); });
    }
}

void Engine::phaseTimers() {
    while (!timerHeap_.empty() && timerHeap_.top().due <= steps_) {
        TimerKey key = timerHeap_.top();
        timerHeap_.pop();
        Timer& t = timers_[key.slot];
        Actor* actor = t.actor;
        const unsigned actorLife = t.actorLife;
        bool actorGone = actor && (!actor->isAlive() || actor->life() != actorLife);
        if (actorGone) {
            actor->taskEnded(actorLife);
            timers_[key.slot] = Timer{};
            freeTimers_.push_back(key.slot);
            continue;
        }
        Script::TaskFn fn = std::move(t.fn);
        std::shared_ptr<Script> owner = t.owner;  // keeps the script alive while its body runs
        int period = t.periodSteps;
        bool run = period == 0 || !owner || owner->enabled();
        if (run) fn();
        Timer& after = timers_[key.slot];  // the body may have added timers
        if (period > 0 && after.used) {
            after.fn = std::move(fn);
            timerHeap_.push(TimerKey{key.due + static_cast<std::uint64_t>(period), key.seq, key.slot});
        } else {
            if (actor) actor->taskEnded(actorLife);
            timers_[key.slot] = Timer{};
            freeTimers_.push_back(key.slot);
        }
    }
}

void Engine::phaseKeys() {
    const auto& changed = Input::changedControls();
    if (changed.empty()) return;
    // A copy: the listeners may change the controls. Its buffer is kept for the next step.
    std::vector<std::string>& controls = changedControls_;
    controls.assign(changed.begin(), changed.end());
    dispatch(keyListeners_, [&](KeyStateListener& l) {
        if (std::find(controls.begin(), controls.end(), l.control) == controls.end()) return;
        bool p = Input::isPressed(l.control), r = Input::isReleased(l.control);
        if (p || r) l.fn(p, r);
    });
}

void Engine::phaseScene() {
    dispatch(sceneUpdates_, [](SceneUpdate& l) { l.fn(kStepMs); });
}

void Engine::phasePhysics() {
    contacts_.clear();
    if (world_) world_->step(kStepMs / 1000.0, contacts_);
    // Actors without a body (all of them when there is no physics world) move by
    // their velocity and touch nothing.
    for (Actor* a : actors_) {
        if (a->recycled) continue;
        if (world_ && a->getType()->def().body.kind != BodyDef::Kind::None) continue;
        a->moveByVelocity(kStepMs);
    }
    // Collisions that went undelivered, for instance because a turn ended early, must not be
    // reported again in this step.
    for (Actor* a : actors_) a->clearCollisions();
    for (const Contact& c : contacts_) {
        if (!c.a) continue;
        Collision ca;
        ca.thisActor = c.a;
        ca.otherActor = c.b;
        ca.thisFromLeft = c.aFromLeft;
        ca.thisFromRight = c.aFromRight;
        ca.thisFromTop = c.aFromTop;
        ca.thisFromBottom = c.aFromBottom;
        ca.thisCollidedWithTile = c.b == nullptr;
        c.a->addCollision(ca);
        // The other actor gets the mirrored event: if a was touched from below, b was touched from
        // above. A null b is a tile, which receives nothing.
        if (c.b) {
            Collision cb;
            cb.thisActor = c.b;
            cb.otherActor = c.a;
            cb.thisFromLeft = c.aFromRight;
            cb.thisFromRight = c.aFromLeft;
            cb.thisFromTop = c.aFromBottom;
            cb.thisFromBottom = c.aFromTop;
            cb.otherCollidedWithTile = false;
            c.b->addCollision(cb);
        }
    }
}

// Keys from GROUP_KEY_OFFSET up name groups: GROUP_KEY_OFFSET + 3 is group 3, while plain 3 is
// actor type 3. A null actor matches no key, so tile hits do not reach the scene-wide pair
// listeners.
bool Engine::memberOfKey(const Actor* a, int key) const {
    if (!a) return false;
    if (key >= GROUP_KEY_OFFSET) return a->getGroup() && a->getGroup()->ID == key - GROUP_KEY_OFFSET;
    return a->getType() && a->getType()->ID() == key;
}

int Engine::keysOf(const Actor* a, int (&keys)[2]) {
    int n = 0;
    if (!a) return 0;
    if (a->getType() && a->getType()->ID() < GROUP_KEY_OFFSET) keys[n++] = a->getType()->ID();
    if (const Group* g = a->getGroup(); g && g->ID >= 0 && g->ID <= INT_MAX - GROUP_KEY_OFFSET)
        keys[n++] = g->ID + GROUP_KEY_OFFSET;
    return n;
}

void Engine::phaseActors() {
    // The turns of this step, taken before the first: a listener may recycle an
    // actor that the pool then hands out again, which moves it within actors_.
    turns_.clear();
    for (Actor* a : actors_)
        if (!a->recycled) turns_.emplace_back(a, a->life());
    for (size_t i = 0; i < turns_.size(); ++i) {
        auto [a, life] = turns_[i];
        // An actor recycled by an earlier turn is skipped, and one created or reused during this
        // phase first acts in the next step.
        if (a->inLife(life)) actorTurn(*a, life);
    }
}

// The turn ends as soon as a listener recycles the actor.
void Engine::actorTurn(Actor& a, unsigned life) {
    a.runMouseOverListeners();
    if (!a.inLife(life)) return;
    deliverCollisions(a, life);
    if (!a.inLife(life)) return;
    a.runUpdateListeners(kStepMs);
    if (!a.inLife(life)) return;
    a.advanceStep(static_cast<int>(kStepMs));
}

// Each event goes to the actor's own listeners, then to the scene-wide pairs.
void Engine::deliverCollisions(Actor& a, unsigned life) {
    if (!a.hasCollisions()) return;
    std::vector<Collision>& events = eventScratch_;
    a.takeCollisions(events);
    auto gone = [&] { return !a.inLife(life); };
    for (const Collision& e : events) {
        a.runCollisionListeners(e);
        if (gone()) return;
        deliverToPairListeners(a, life, e);
        if (gone()) return;
    }
}

// The pair listeners of the (at most four) pairs of keys that the two actors are
// members of, merged into registration order. Those registered while the event
// is delivered hear the next one; delivery stops once the actor is gone.
void Engine::deliverToPairListeners(Actor& a, unsigned life, const Collision& e) {
    int mine[2], theirs[2];
    const int nMine = keysOf(&a, mine), nTheirs = keysOf(e.otherActor, theirs);
    if (nMine == 0 || nTheirs == 0 || pairLists_.empty()) return;
    struct Cursor {
        std::uint32_t list;
        std::size_t next;
    };
    Cursor cursors[4];
    int n = 0;
    for (int i = 0; i < nMine; ++i)
        for (int j = 0; j < nTheirs; ++j)
            if (auto it = pairLists_.find(pairOf(mine[i], theirs[j])); it != pairLists_.end())
                cursors[n++] = Cursor{it->second, 0};
    const std::uint64_t before = pairSeq_;
    while (n > 0 && a.inLife(life)) {
        // Lists are looked up each time: a listener may add pairs, or end the scene.
        Cursor* first = nullptr;
        std::uint64_t firstSeq = before;
        for (int i = 0; i < n; ++i) {
            Cursor& c = cursors[i];
            if (c.list >= pairListeners_.size()) continue;
            const auto& list = pairListeners_[c.list];
            if (c.next < list.size() && list[c.next]->seq < firstSeq) {
                first = &c;
                firstSeq = list[c.next]->seq;
            }
        }
        if (!first) return;
        std::shared_ptr<PairListener> l = pairListeners_[first->list][first->next++];
        if (!l->live()) continue;
        if (l->owner && !l->owner->enabled()) continue;
        if (memberOfKey(&a, l->key1) && memberOfKey(e.otherActor, l->key2)) l->fn(e);
    }
}

// Culling comes before compacting so that actors it recycles leave the lists at once. The
// transition is last because it may replace the whole scene.
void Engine::endOfStep() {
    cullFarActors();
    compactLists();
    if (shake_.stepsLeft > 0) --shake_.stepsLeft;

    advanceTransition();
}

// The camera never moves and nothing but an always-simulated actor comes back
// across the sides or the bottom: an actor wholly past them by more than the
// margin is recycled once nothing is scheduled for it any more (a grenade's fuse
// still burns); above the scene, where a thing thrown up falls back from, and
// anywhere a whole screen away, it goes as soon as it is that far.
void Engine::cullFarActors() {
    double w = screenWidth(), h = screenHeight();
    double sw = sceneDef_ ? sceneDef_->width : w, sh = sceneDef_ ? sceneDef_->height : h;
    for (Actor* a : actors_) {
        if (a->recycled || a->isAlwaysSimulated() || a->isAnchoredToScreen()) continue;
        double x = a->getXExact(), y = a->getYExact();
        double right = x + a->getWidth(), bottom = y + a->getHeight();
        bool far = right < -w || x > sw + w || bottom < -h || y > sh + h;
        bool out = right < -kCullMargin || x > sw + kCullMargin || y > sh + kCullMargin;
        if (far || (out && a->pendingTasks() == 0)) recycleActor(a);
    }
}

void Engine::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto gone = [](Actor* a) { return a->recycled; };
    for (Actor* a : actors_)
        if (a->recycled) a->setListedInScene(false);
    actors_.erase(std::remove_if(actors_.begin(), actors_.end(), gone), actors_.end());
    for (auto& [id, list] : typeLists_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    for (auto& [id, g] : groups_) g->list.erase(std::remove_if(g->list.begin(), g->list.end(), gone), g->list.end());
    // Dead listeners are merely skipped by dispatch until a compaction removes them here.
    forEachSceneListenerList([](auto& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& l) { return !l->live(); }), v.end());
    });
}

void Engine::runDrawingListeners(G& g) {
    dispatch(sceneDraws_, [&](SceneDraw& l) {
        // Reset before each listener, so drawing settings do not leak from one to the next.
        g.resetState();
        l.fn(g, 0, 0);
    });
    // By index: a drawing listener may create actors, which grows (and moves) actors_.
    const size_t count = actors_.size();
    for (size_t i = 0; i < count && i < actors_.size(); ++i) {
        Actor* a = actors_[i];
        if (!a->recycled) a->runDrawListeners(g);
    }
    g.resetState();
}

}  // namespace tarvex
