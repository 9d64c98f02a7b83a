/*
 * Drives a 2D game in fixed time steps: elapsed time goes into frame and comes out as whole calls
 * to step, each of which takes input, timers, scene listeners, physics and actor turns in that
 * order. Actors live in per-type pools that own them, while the scene, type and group lists hold
 * plain pointers. Recycling therefore marks an actor and offers it for reuse at once, and a life
 * number tells a reused actor from the one a listener or timer was made for. Lists are purged and
 * scenes swapped at the end of a step, when no phase is walking them. Loading a scene creates its
 * actors first, then attaches their scripts, then fills in attribute values and runs each script's
 * init.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace tarvex {

// The instance that the static attribute accessors work on. The constructor sets it, so the newest
// engine wins.
Engine* Engine::engine = nullptr;
double Engine::SCALE = 1.0;
std::string Engine::IMG_BASE = "1x";
bool Engine::NO_PHYSICS = false;
bool Engine::DEBUG_DRAW = false;

// Built on first use and shared by the whole process, so it outlives an engine; the Engine
// constructor empties and refills it.
GameModel* GameModel::get() {
    static GameModel model;
    return &model;
}

namespace {
// Valid channel numbers run from 0 to 31; the sound methods ignore a number outside that range.
constexpr int kChannels = 32;

// Turns a delay into whole steps, rounding up so that nothing fires early: 2.5 steps' worth
// becomes 3. The small subtraction keeps rounding noise from adding a step, so a quotient of
// 3.0000000001 stays 3.
int stepsFor(double ms) {
    // Clamped before the cast: a delay beyond an int of steps (or infinite) waits "for ever".
    double m = std::ceil(ms / Engine::kStepMs - 1e-9);
    // Written as a negation so that NaN lands here together with zero and negative delays. The
    // minimum of one step matters to phaseTimers: a timer added by a running timer is due in a
    // later step, so its loop comes to an end.
    if (!(m >= 1)) return 1;
    return m >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(m);
}
}  // namespace

// Accepts an address of at most 2048 bytes with an http or https scheme, in either letter case,
// followed by a host. A host part holding a user name before '@' is turned down.
bool isSafeWebAddress(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    // Refuses spaces and control bytes. The unsigned type matters: as negative chars, bytes above
    // 0x7F would compare below 0x20 and be refused here too.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    std::string lower;
    for (size_t i = 0; i < url.size() && i < 8; ++i) lower += static_cast<char>(std::tolower(url[i]));
    size_t hostStart;
    if (lower.rfind("https://", 0) == 0) hostStart = 8;
    else if (lower.rfind("http://", 0) == 0) hostStart = 7;
    else return false;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A port alone (":8080") names no host.
    if (host.empty() || host.front() == ':' || host.find('@') != std::string::npos) return false;
    // Colons admit a port, and square brackets with colons admit a literal IPv6 address.
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    return true;
}

// --- construction ----------------------------------------------------------------------

Engine::Engine(GameDataSource& data, EngineDevices devices) : data_(data), devices_(std::move(devices)) {
    // Set first, so the static accessors already find this engine while the rest of the
    // constructor runs.
    engine = this;
    const GameDef& g = data_.game();
    for (const auto& [id, def] : g.actorTypes) {
        auto sp = g.sprites.find(def.spriteId);
        // A type whose sprite id is unknown is kept with a null sprite; makeActor then gives its
        // actors no animation.
        types_[id] = std::make_unique<ActorType>(def, sp == g.sprites.end() ? nullptr : &sp->second);
    }
    for (const auto& grp : g.groups) groups_[grp.id] = std::make_unique<Group>(grp.id, grp.name);
    if (!groups_.count(1)) groups_[1] = std::make_unique<Group>(1, "Terrain");
    for (const auto& [id, def] : g.sounds) sounds_[id] = std::make_unique<Sound>(def);
    // Runs after types_ and groups_ are filled, because resolve hands out plain pointers to the
    // objects they own.
    for (const auto& a : g.attributes) {
        // A name that occurs twice keeps its first place in the order and takes the last value.
        if (!attributes_.count(a.name)) attributeOrder_.push_back(a.name);
        attributes_[a.name] = resolve(a.value);
    }
    GameModel* model = GameModel::get();
    // The map holds plain pointers to the objects in owned_, so it is emptied before they are
    // destroyed.
    model->scenes.clear();
    model->owned_.clear();
    for (const auto& s : g.scenes) {
        model->owned_.push_back(std::make_unique<Scene>(s.id, s.name));
        model->scenes.set(s.id, model->owned_.back().get());
    }
    for (auto& c : channels_) c.volume = 1;
}

// Unloads in the body, while all members still exist, because unloadScene touches pools, groups
// and the physics world together.
Engine::~Engine() {
    unloadScene();
    // A later engine may have taken over the pointer; in that case it is left alone.
    if (engine == this) engine = nullptr;
}

// --- game attributes -----------------------------------------------------------------------

Value Engine::getGameAttribute(const std::string& name) {
    // With no engine the result is an empty Value, the same as for an unknown name.
    if (!engine) return {};
    auto it = engine->attributes_.find(name);
    return it == engine->attributes_.end() ? Value() : it->second;
}

// insert_or_assign reports whether the name is new. Only then does it join attributeOrder_, so
// saveGame meets each name once, in the order of first use.
void Engine::setGameAttribute(const std::string& name, const Value& value) {
    if (!engine) return;
    auto [it, inserted] = engine->attributes_.insert_or_assign(name, value);
    (void)it;
    if (inserted) engine->attributeOrder_.push_back(name);
}

// --- the loop ------------------------------------------------------------------------------------

void Engine::start(int sceneId) { loadScene(sceneId); }

// Runs as many fixed steps as the collected time allows and returns their number. The remainder
// stays in carryMs_ for the next call: from an empty carry, 2.5 steps' worth of time runs two
// steps and keeps half of one.
int Engine::frame(double elapsedMs) {
    if (elapsedMs < 0) elapsedMs = 0;
    // At most 200 ms count per call, so a long stall slows the game down instead of setting off a
    // burst of catch-up steps.
    carryMs_ += std::min(elapsedMs, 200.0);
    int n = 0;
    // The comparison is strict, so exactly one step's worth waits for the next call. The exit flag
    // is tested again after each step, which lets exitGame stop the catching up midway.
    while (carryMs_ > kStepMs && !exitRequested_) {
        carryMs_ -= kStepMs;
        step();
        ++n;
    }
    return n;
}

// Without a scene nothing runs and the step counter stands still. The counter rises before the
// phases, so timers are compared with the number of the step now running. Input is held between
// beginStep and endStep, around all phases that read it.
void Engine::step() {
    if (!sceneDef_) return;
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
    // Comes after every phase, because it erases list entries and may replace the whole scene,
    // which would pull the lists from under a running loop.
    endOfStep();
}

// The life comparison is needed because a recycled actor may be in use again: the pointer is good
// and recycled is false, yet it is no longer the actor the listener belonged to. A listener
// without an owner actor stays live until the scene is unloaded.
bool Engine::SceneListener::live() const {
    if (ownerActor && (ownerActor->recycled || ownerActor->life() != ownerLife)) return false;
    return true;
}

namespace {
// Calls each listener registered before the call began; listeners of a disabled
// script and listeners whose owner actor is gone are skipped.
template <class L, class F>
void dispatch(std::vector<std::shared_ptr<L>>& list, F&& call) {
    // The count is fixed here so that listeners added by a call wait for the next round. The
    // second bound in the loop covers a list that shrinks during a call.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        // This copy keeps the listener and its closure alive even if the call grows or clears the
        // list.
        std::shared_ptr<L> l = list[i];
        if (!l->live()) continue;
        if (l->owner && !l->owner->enabled()) continue;
        call(*l);
    }
}
}  // namespace

// Besides the mouse buttons this serves the any-key listeners, with a full pass over them for each
// key code. Two keys pressed in one step with three active listeners make six calls, grouped by
// key.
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
    // Runs everything due up to the current step. Each slot in use has one entry in the heap, and
    // the entry is popped before its slot is freed or scheduled again.
    while (!timerHeap_.empty() && timerHeap_.top().due <= steps_) {
        TimerKey key = timerHeap_.top();
        timerHeap_.pop();
        Timer& t = timers_[key.slot];
        bool bound = t.actor != nullptr;
        // A timer bound to an actor ends with that actor's life; reuse of the same object by the
        // pool does not keep it going.
        bool actorGone = bound && (!t.actor->isAlive() || t.actor->life() != t.actorLife);
        if (actorGone) {
            timers_[key.slot] = Timer{};
            // The slot can be handed out again from here on, which is sound because its heap entry
            // is already popped.
            freeTimers_.push_back(key.slot);
            continue;
        }
        // The task is moved out before it runs: its body may call addTimer, which can grow timers_
        // and move every Timer, including the one whose function would be running. For the same
        // reason t is not used after the call.
        Script::TaskFn fn = std::move(t.fn);
        std::shared_ptr<Script> owner = t.owner;  // keeps the script alive while its body runs
        int period = t.periodSteps;
        // Being disabled holds back periodic timers only; a one-shot timer still fires. The
        // held-back round is skipped but the timer is scheduled again, so it resumes once the
        // script is enabled.
        bool run = period == 0 || !owner || owner->enabled();
        if (run) fn();
        Timer& after = timers_[key.slot];  // the body may have added timers
        if (period > 0 && after.used) {
            after.fn = std::move(fn);
            // The next round counts from the planned step and so does not drift: due at 100 with a
            // period of 30, it comes again at 130 and 160.
            timerHeap_.push(TimerKey{key.due + static_cast<std::uint64_t>(period), key.seq, key.slot});
        } else {
            timers_[key.slot] = Timer{};
            freeTimers_.push_back(key.slot);
        }
    }
}

void Engine::phaseKeys() {
    const auto& changed = Input::changedControls();
    if (changed.empty()) return;
    // A copy, so that nothing a listener does to the input can alter the set being searched.
    std::vector<std::string> controls(changed.begin(), changed.end());
    dispatch(keyListeners_, [&](KeyStateListener& l) {
        if (std::find(controls.begin(), controls.end(), l.control) == controls.end()) return;
        bool p = Input::isPressed(l.control), r = Input::isReleased(l.control);
        if (p || r) l.fn(p, r);
    });
}

// Runs before physics, so velocities set by a scene listener take effect in the same step.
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
        // With a world present, actors that have a body are moved by it, and moving them here too
        // would count their velocity twice.
        if (world_ && a->type_->def().body.kind != BodyDef::Kind::None) continue;
        // One unit of velocity is 10 units of position per second: vx_ of 3 moves an actor by 30
        // over a second of steps. Angular velocity is applied without that factor.
        a->x_ += a->vx_ * 10.0 * kStepMs / 1000.0;
        a->y_ += a->vy_ * 10.0 * kStepMs / 1000.0;
        a->angle_ += a->angularVelocity_ * kStepMs / 1000.0;
        // With no body to take them up, pending changes and impulses are dropped each step instead
        // of piling up.
        a->physics.dirty = 0;
        a->physics.impulseX = a->physics.impulseY = 0;
    }
    // Clears what an actor did not get to handle in the last step, for instance because a listener
    // recycled it before its turn, so old contacts are not reported again.
    for (Actor* a : actors_) a->events_.clear();
    for (const Contact& c : contacts_) {
        if (!c.a) continue;
        Collision ca;
        ca.thisActor = c.a;
        ca.otherActor = c.b;
        ca.thisFromLeft = c.aFromLeft;
        ca.thisFromRight = c.aFromRight;
        ca.thisFromTop = c.aFromTop;
        ca.thisFromBottom = c.aFromBottom;
        // A contact without a second actor is one with a tile. It yields this single event,
        // whereas two actors get one event each.
        ca.thisCollidedWithTile = c.b == nullptr;
        c.a->events_.push_back(ca);
        if (c.b) {
            Collision cb;
            cb.thisActor = c.b;
            cb.otherActor = c.a;
            // Sides are mirrored for the second actor: if the first was touched on its left, the
            // second was touched on its right.
            cb.thisFromLeft = c.aFromRight;
            cb.thisFromRight = c.aFromLeft;
            cb.thisFromTop = c.aFromBottom;
            cb.thisFromBottom = c.aFromTop;
            cb.otherCollidedWithTile = false;
            c.b->events_.push_back(cb);
        }
    }
}

// Types and groups share one range of keys. A key below GROUP_KEY_OFFSET is a type ID, and
// GROUP_KEY_OFFSET + 4 means group 4. A null actor matches no key, so tile contacts do not reach
// the pair listeners.
bool Engine::memberOfKey(const Actor* a, int key) const {
    if (!a) return false;
    if (key >= GROUP_KEY_OFFSET) return a->group_ && a->group_->ID == key - GROUP_KEY_OFFSET;
    return a->type_ && a->type_->ID() == key;
}

// Gives each actor one turn: mouse-over, collisions, per-step listeners, then tweens and
// animation. An actor created during this phase has its first turn in the next step.
void Engine::phaseActors() {
    // The turns of this step, taken before the first: a listener may recycle an
    // actor that the pool then hands out again, which moves it within actors_.
    turns_.clear();
    for (Actor* a : actors_)
        if (!a->recycled) turns_.emplace_back(a, a->life_);
    for (size_t i = 0; i < turns_.size(); ++i) {
        Actor* a = turns_[i].first;
        const unsigned life = turns_[i].second;
        if (a->recycled || a->life_ != life) continue;
        // Asked after every callback, since any listener may recycle this actor or even cause it
        // to be reused. Reading the fields stays valid because the pool keeps the object until the
        // scene is unloaded.
        auto gone = [&] { return a->recycled || a->life_ != life; };
        // Turns down listeners left from another life as well as those of a disabled script.
        auto liveFor = [&](const Actor::ListenerBase& l) {
            return l.life == life && (!l.owner || l.owner->enabled());
        };

        // Mouse over the actor.
        if (!a->mouseOverListeners_.empty()) {
            bool over = a->isMouseOver();
            int state;
            // States: 1 the pointer has just come over the actor, 2 it rests there, 3 pressed, 4
            // held down, 5 released, -1 it has just left, 0 it is elsewhere. Entering is tested
            // first, so a press in the very step of arrival reports 1, not 3.
            if (over && !a->mouseWasOver_) state = 1;
            else if (over) state = Input::mousePressed() ? 3 : Input::mouseReleased() ? 5 : Input::mouseDown() ? 4 : 2;
            else if (a->mouseWasOver_) state = -1;
            else state = 0;
            // Stored before the listeners run; afterwards the actor might already be in another
            // life, and the value would land there.
            a->mouseWasOver_ = over;
            size_t m = a->mouseOverListeners_.size();
            for (size_t k = 0; k < m && k < a->mouseOverListeners_.size() && !gone(); ++k) {
                auto l = a->mouseOverListeners_[k];
                if (liveFor(*l)) l->fn(state);
            }
        }
        if (gone()) continue;

        // Collision events: the actor's own listeners, then the scene-wide pairs.
        if (!a->events_.empty()) {
            // Swapped with a scratch list, so the buffers are reused from step to step.
            std::vector<Collision>& events = eventScratch_;
            // The actor is left with an empty list, so nothing a callback does to the actor can
            // disturb the loop below.
            events.clear();
            events.swap(a->events_);
            for (const Collision& e : events) {
                size_t m = a->collisionListeners_.size();
                for (size_t k = 0; k < m && k < a->collisionListeners_.size() && !gone(); ++k) {
                    auto l = a->collisionListeners_[k];
                    if (liveFor(*l)) l->fn(e);
                }
                if (gone()) break;
                size_t p = pairListeners_.size();
                for (size_t k = 0; k < p && k < pairListeners_.size() && !gone(); ++k) {
                    auto l = pairListeners_[k];
                    if (!l->live() || (l->owner && !l->owner->enabled())) continue;
                    // Only this actor is tested against key1. When types 3 and 5 meet, a listener
                    // for keys 3 and 5 fires in the turn of the type 3 actor and not in the
                    // other's. With keys 3 and 3, two type 3 actors set it off twice, once in each
                    // turn.
                    if (memberOfKey(a, l->key1) && memberOfKey(e.otherActor, l->key2)) l->fn(e);
                }
                if (gone()) break;
            }
        }
        if (gone()) continue;

        // Per-step listeners of its behaviours and script.
        size_t m = a->updateListeners_.size();
        for (size_t k = 0; k < m && k < a->updateListeners_.size() && !gone(); ++k) {
            auto l = a->updateListeners_[k];
            if (liveFor(*l)) l->fn(kStepMs);
        }
        if (gone()) continue;
        // Last in the turn, so a tween started by one of the listeners above gets its first
        // advance within this step.
        a->advanceTweens();
        a->advanceAnimation(static_cast<int>(kStepMs));
    }
}

void Engine::endOfStep() {
    // Culling comes before compacting, so the actors it recycles leave the lists in the same step.
    cullFarActors();
    compactLists();
    if (shake_.stepsLeft > 0) --shake_.stepsLeft;

    auto& t = transition_;
    if (t.phase == TransitionState::Phase::Leaving) {
        t.elapsedMs += kStepMs;
        // Without a leaving transition the scene changes at the end of the step that asked for it.
        // The tolerance keeps rounding in the summed step times from costing an extra step.
        if (!t.leave || t.elapsedMs >= t.leave->seconds * 1000.0 - 1e-9) {
            int target = t.target;
            auto enter = t.enter;
            try {
                // The phase is still Leaving while the new scene's scripts start, so a switchScene
                // call made by one of them is dropped like any other during a transition.
                loadScene(target);
            } catch (const std::exception& e) {
                // Bad scene data ends the game as bad data at the start does. Every
                // save is written at once, so the record is whole by now.
                t = TransitionState{};
                throw std::runtime_error(std::string("Could not load scene ") + std::to_string(target) + ": " +
                                         e.what());
            }
            // With no entering transition, or one of zero length, the state goes straight back to
            // idle.
            if (enter && enter->seconds > 0) {
                t.phase = TransitionState::Phase::Entering;
                t.enter = enter;
                t.leave.reset();
                t.elapsedMs = 0;
            } else {
                t = TransitionState{};
            }
        }
    } else if (t.phase == TransitionState::Phase::Entering) {
        t.elapsedMs += kStepMs;
        if (!t.enter || t.elapsedMs >= t.enter->seconds * 1000.0 - 1e-9) t = TransitionState{};
    }
}

// Gives the finished share from 0 to 1: 500 ms into a transition of 2 seconds is 0.25. Without a
// length to divide by, leaving counts as done (1), while entering and idle give 0.
double Engine::TransitionState::progress() const {
    const auto& tr = phase == Phase::Leaving ? leave : enter;
    if (phase == Phase::None || !tr || tr->seconds <= 0) return phase == Phase::Leaving ? 1.0 : 0.0;
    return std::clamp(elapsedMs / (tr->seconds * 1000.0), 0.0, 1.0);
}

void Engine::cullFarActors() {
    double w = screenWidth(), h = screenHeight();
    double sw = sceneDef_ ? sceneDef_->width : w, sh = sceneDef_ ? sceneDef_->height : h;
    // Recycling inside this loop is allowed because recycleActor only marks the actor and leaves
    // actors_ untouched.
    for (Actor* a : actors_) {
        if (a->recycled || a->alwaysSimulate_ || a->anchored_) continue;
        // An actor may stray one full screen beyond the scene on each side. With a screen 640 wide
        // and a scene 1000 wide, an actor of width 20 goes once x is below -660 or above 1640.
        if (a->x_ + a->width_ < -w || a->x_ > sw + w || a->y_ + a->height_ < -h || a->y_ > sh + h) recycleActor(a);
    }
}

void Engine::compactLists() {
    // recycleActor raises this flag, so steps in which nothing was recycled skip the scans.
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto gone = [](Actor* a) { return a->recycled; };
    // Must come before the erase, while the recycled actors can still be found here. A cleared
    // flag tells makeActor that no stale entries are left to drop.
    for (Actor* a : actors_)
        if (a->recycled) a->inTypeList_ = false;
    actors_.erase(std::remove_if(actors_.begin(), actors_.end(), gone), actors_.end());
    for (auto& [id, list] : typeLists_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    for (auto& [id, g] : groups_) g->list.erase(std::remove_if(g->list.begin(), g->list.end(), gone), g->list.end());
    auto clean = [](auto& v) {
        // Only listeners tied to an actor can stop being live; the others stay until unloadScene.
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& l) { return !l->live(); }), v.end());
    };
    clean(sceneUpdates_);
    clean(sceneDraws_);
    clean(pairListeners_);
    clean(keyListeners_);
    clean(anyKeyPressed_);
    clean(anyKeyReleased_);
    clean(mousePressed_);
    clean(mouseReleased_);
}

void Engine::runDrawingListeners(G& g) {
    dispatch(sceneDraws_, [&](SceneDraw& l) {
        // Each listener starts from a fresh drawing state, so settings made by one do not leak
        // into the next.
        g.resetState();
        l.fn(g, 0, 0);
    });
    // By index: a drawing listener may create actors, which grows (and moves) actors_.
    const size_t count = actors_.size();
    for (size_t i = 0; i < count && i < actors_.size(); ++i) {
        Actor* a = actors_[i];
        if (a->recycled || a->drawListeners_.empty()) continue;
        size_t n = a->drawListeners_.size();
        for (size_t k = 0; k < n && k < a->drawListeners_.size(); ++k) {
            auto l = a->drawListeners_[k];
            // A listener may recycle the actor whose list is being walked; the life test and the
            // bound on the list's size cover that case.
            if (l->life != a->life_ || (l->owner && !l->owner->enabled())) continue;
            g.resetState();
            // Moves the origin to the actor's place on the screen, so its listeners draw relative
            // to it.
            g.translateX = a->getScreenX();
            g.translateY = a->getScreenY();
            l->fn(g, 0, 0);
        }
    }
    g.resetState();
}

// --- scenes ------------------------------------------------------------------------------------------

void Engine::unloadScene() {
    // Listeners and timers go first, so no closure outlives the objects it names.
    sceneUpdates_.clear();
    sceneDraws_.clear();
    pairListeners_.clear();
    keyListeners_.clear();
    anyKeyPressed_.clear();
    anyKeyReleased_.clear();
    mousePressed_.clear();
    mouseReleased_.clear();
    // Heap, slots and free list are emptied together, since a key left behind would name a slot
    // that is gone. The step counter keeps running across scenes.
    timerHeap_ = {};
    timers_.clear();
    freeTimers_.clear();
    for (auto& [id, pool] : pools_)
        for (auto& a : pool.all) {
            // Recycled actors have already been taken out of the world by recycleActor.
            if (world_ && !a->recycled) world_->removeActor(*a);
            a->recycled = true;
            a->behaviours_.clear();
            a->eventScript_.reset();
            a->updateListeners_.clear();
            a->drawListeners_.clear();
            a->collisionListeners_.clear();
            a->mouseOverListeners_.clear();
        }
    sceneScripts_.clear();
    world_.reset();
    actors_.clear();
    typeLists_.clear();
    sceneActors_.clear();
    for (auto& [id, g] : groups_) g->list.clear();
    // Destroys the actors, so every list of plain pointers to them is emptied above. Groups and
    // actor types belong to the engine and survive; only the member lists of the groups are
    // cleared.
    pools_.clear();
    regions_.clear();
    layers_.clear();
    hud_.clear();
    lastCreated_ = nullptr;
    shake_ = Shake{};
    contacts_.clear();
}

void Engine::loadScene(int id) {
    std::shared_ptr<const SceneDef> def = data_.loadScene(id);  // throws on bad data, before anything is lost
    // Called while the old scene is still whole, and left out for the first scene, when there is
    // nothing to leave.
    if (devices_.beforeSceneChange && sceneDef_) devices_.beforeSceneChange();
    unloadScene();
    Log::resetOnce();
    Input::clearSimulated();
    sceneDef_ = def;
    sceneName_ = def->name;
    {
        Scene* s = GameModel::get()->scenes.get(id);
        if (s) sceneName_ = s->getName();
    }

    int order = 0;
    for (const auto& l : def->layers) {
        auto layer = std::make_unique<Layer>();
        layer->id = l.id;
        layer->name = l.name;
        layer->order = order++;
        layer->backgrounds = l.backgrounds;
        layers_.push_back(std::move(layer));
    }
    // Guarantees at least one layer, so layerForConstant can find one for every actor created
    // below.
    if (layers_.empty()) {
        auto layer = std::make_unique<Layer>();
        layer->name = "Layer 0";
        layers_.push_back(std::move(layer));
    }
    for (const auto& r : def->regions) {
        auto region = std::make_unique<Region>();
        region->id = r.id;
        region->name = r.name;
        region->x = r.x;
        region->y = r.y;
        region->width = r.width;
        region->height = r.height;
        regions_[r.id] = std::move(region);
    }
    // Made before the actors, because makeActor adds bodies to it. If it stays null, phasePhysics
    // moves all actors by their velocity.
    if (devices_.physics && !NO_PHYSICS) world_ = devices_.physics->createWorld(data_.game(), *def);

    // Every placed actor, then every queued one, exists before any of them starts.
    std::vector<std::pair<Actor*, const SceneActorDef*>> created;
    // The list keeps pointers into def->actors, which stay valid because def holds the scene data
    // for the whole function.
    for (const auto& placed : def->actors) {
        ActorType* type = actorType(placed.typeId);
        if (!type) {
            Log::once("Warning: scene " + std::to_string(id) + " places unknown actor type " +
                      std::to_string(placed.typeId));
            continue;
        }
        Layer* layer = layerById(placed.layerId);
        // An unknown layer puts the actor in front instead of dropping it.
        if (!layer) layer = layerForConstant(Script::FRONT);
        Actor* a = makeActor(type, placed.x, placed.y, layer, placed.sceneActorId);
        if (!placed.animation.empty()) a->setAnimation(placed.animation);
        // resolve looks here when an attribute refers to a placed actor. With the table complete
        // before any values are copied, an actor can refer to one that comes later in the data.
        sceneActors_[placed.sceneActorId] = a;
        created.emplace_back(a, &placed);
    }
    std::vector<Queued> queued;
    // Emptied before any script runs, so an actor queued from an init in this scene waits for the
    // scene after it.
    queued.swap(nextScene_);
    for (const auto& q : queued) {
        Actor* a = makeActor(q.type, q.x, q.y, layerForConstant(q.layer), -1);
        created.emplace_back(a, nullptr);
    }
    // Attached to all actors before the first init, so a starting script already finds the
    // behaviours of the others.
    for (auto& [a, placed] : created) attachScripts(a, placed);
    // An actor recycled by an earlier one's start (and perhaps reused since) is not started here.
    std::vector<unsigned> lives;
    for (auto& [a, placed] : created) lives.push_back(a->life_);
    for (size_t i = 0; i < created.size(); ++i) {
        auto [a, placed] = created[i];
        if (a->recycled || a->life_ != lives[i]) continue;
        initActor(a, placed);
    }

    // Scene behaviours, then the scene script.
    for (const auto& b : def->behaviours) {
        auto s = createScript(b.className, b.name, b.enabled, nullptr);
        if (!s) continue;
        copyValues(*s, b.attributes);
        sceneScripts_.emplace_back(b.name, s);
    }
    // The scene's own script is found by class name: scene 4 uses "scripts.SceneEvents_4". Cutting
    // off the 8 characters of "scripts." leaves "SceneEvents_4" as its behaviour name.
    std::string sceneClass = "scripts.SceneEvents_" + std::to_string(id);
    if (auto s = createScript(sceneClass, sceneClass.substr(8), true, nullptr)) sceneScripts_.emplace_back("", s);
    // The copy holds every script until its init has returned. All of them are registered by now,
    // so a message shouted from one init reaches the others as well.
    auto scripts = sceneScripts_;
    for (auto& [name, s] : scripts) runInit(*s);
}

Layer* Engine::layerById(int id) const {
    for (const auto& l : layers_)
        if (l->id == id) return l.get();
    return nullptr;
}

Layer* Engine::layerByName(const std::string& name) const {
    for (const auto& l : layers_)
        if (l->name == name) return l.get();
    return nullptr;
}

// Any value other than BACK or MIDDLE counts as front. If the scene names a layer that does not
// exist, BACK falls to the first layer and the rest to the last. The result is null only when
// there are no layers.
Layer* Engine::layerForConstant(int layer) const {
    if (layers_.empty()) return nullptr;
    if (sceneDef_) {
        int id = layer == Script::BACK ? sceneDef_->backLayer
               : layer == Script::MIDDLE ? sceneDef_->middleLayer
                                         : sceneDef_->frontLayer;
        if (Layer* l = layerById(id)) return l;
    }
    return layer == Script::BACK ? layers_.front().get() : layers_.back().get();
}

std::vector<Script*> Engine::sceneScripts() const {
    std::vector<Script*> out;
    for (const auto& [name, s] : sceneScripts_) out.push_back(s.get());
    return out;
}

// The first match wins. The scene's own script is stored under an empty name. The pointer holds
// until the scene is unloaded.
Script* Engine::sceneBehaviour(const std::string& name) const {
    for (const auto& [n, s] : sceneScripts_)
        if (n == name) return s.get();
    return nullptr;
}

// Only records the request; endOfStep does the loading, so the calling script can finish its step
// in the old scene.
void Engine::switchScene(int sceneId, std::shared_ptr<Transition> leave, std::shared_ptr<Transition> enter) {
    if (isTransitioning()) return;  // a request while a transition runs is dropped
    // An unknown scene leaves the present one running, without starting the leaving transition.
    if (!GameModel::get()->scenes.exists(sceneId)) {
        Log::once("Warning: no scene " + std::to_string(sceneId) + " to switch to");
        return;
    }
    transition_.phase = TransitionState::Phase::Leaving;
    transition_.leave = std::move(leave);
    transition_.enter = std::move(enter);
    transition_.target = sceneId;
    transition_.elapsedMs = 0;
}

double Engine::screenWidth() const { return data_.game().width; }
double Engine::screenHeight() const { return data_.game().height; }

// The flag keeps frame from starting further steps; the step in progress still runs to its end.
void Engine::exitGame() {
    exitRequested_ = true;
    if (devices_.exitGame) devices_.exitGame();
}

// --- actors --------------------------------------------------------------------------------------------

ActorType* Engine::actorType(int id) {
    auto it = types_.find(id);
    return it == types_.end() ? nullptr : it->second.get();
}

// Creates a nameless group for an unknown id and so does not return null, which makeActor relies
// on when it adds the actor to the group's list.
Group* Engine::actorGroup(int id) {
    auto it = groups_.find(id);
    if (it != groups_.end()) return it->second.get();
    auto [ins, ok] = groups_.emplace(id, std::make_unique<Group>(id, ""));
    (void)ok;
    return ins->second.get();
}

// Returns the live list, not a copy. It may grow when an actor is created, and it can hold
// recycled actors until compactLists runs, so callers need to test recycled and must not keep
// iterators across a creation.
const std::vector<Actor*>& Engine::actorsOfType(ActorType* type) {
    static const std::vector<Actor*> none;
    if (!type) return none;
    return typeLists_[type->ID()];
}

Actor* Engine::sceneActor(int id) const {
    auto it = sceneActors_.find(id);
    return it == sceneActors_.end() ? nullptr : it->second;
}

const Region* Engine::region(int id) const {
    auto it = regions_.find(id);
    return it == regions_.end() ? nullptr : it->second.get();
}

// Takes an actor from the pool of its type or adds one, then enters it in the lists and the
// physics world. It runs no scripts; callers follow up with attachScripts and initActor.
Actor* Engine::makeActor(ActorType* type, double x, double y, Layer* layer, int sceneActorId) {
    Pool& pool = pools_[type->ID()];
    Actor* a;
    if (!pool.free.empty()) {
        a = pool.free.back();
        pool.free.pop_back();
    } else {
        // Held through a pointer, so an actor's address stays the same when the pool grows.
        pool.all.push_back(std::make_unique<Actor>());
        a = pool.all.back().get();
    }
    if (a->inTypeList_) {
        // Recycled and taken again in the same step: drop the stale entries first.
        auto drop = [a](std::vector<Actor*>& v) { v.erase(std::remove(v.begin(), v.end(), a), v.end()); };
        // Otherwise the actor would stand in the list twice and have two turns per step, since
        // compactLists keeps every entry whose actor is in use. The old group is needed for this,
        // so it runs before group_ is replaced.
        drop(actors_);
        drop(typeLists_[type->ID()]);
        if (a->group_) drop(a->group_->list);
    }
    a->engine_ = this;
    a->type_ = type;
    // The values chosen for this actor are written after the reset, so it cannot wipe them.
    a->resetForLife();
    a->group_ = actorGroup(type->def().groupId);
    a->sceneActorId_ = sceneActorId;
    a->layer_ = layer;
    a->order_ = ++creationCounter_;
    const SpriteDef* sprite = type->sprite();
    const AnimationDef* anim = nullptr;
    if (sprite) {
        // Falls back to the sprite's first animation when the default is unknown, and to none when
        // the sprite has no animations.
        anim = sprite->find(type->def().defaultAnimation);
        if (!anim && !sprite->animations.empty()) anim = &sprite->animations.front();
    }
    a->animation_ = anim;
    a->applyAnimationSize();
    a->x_ = x;
    a->y_ = y;
    actors_.push_back(a);
    typeLists_[type->ID()].push_back(a);
    a->group_->list.push_back(a);
    a->inTypeList_ = true;
    // Comes last, so the world receives the actor with its position and size already set.
    if (world_ && type->def().body.kind != BodyDef::Kind::None) world_->addActor(*a);
    return a;
}

// Makes the script and names it without running init, which lets callers copy attribute values in
// first. An unknown class gives null and a warning.
std::shared_ptr<Script> Engine::createScript(const std::string& className, const std::string& behaviourName,
                                             bool enabled, Actor* actor) {
    std::shared_ptr<Script> s = ScriptRegistry::create(className, actor);
    if (!s) {
        Log::once("Warning: no script class " + className);
        return nullptr;
    }
    s->behaviourName_ = behaviourName;
    s->className_ = className;
    s->enabled_ = enabled;
    return s;
}

// Fixes the order in which scripts later start: the type's behaviours, those of the placed actor,
// then the event script. A name already attached is not attached again.
void Engine::attachScripts(Actor* a, const SceneActorDef* placed) {
    const ActorTypeDef& def = a->type_->def();
    auto add = [&](const BehaviourDef& b) {
        if (a->getBehaviour(b.name)) return;
        if (auto s = createScript(b.className, b.name, b.enabled, a)) a->behaviours_.push_back({b.name, s});
    };
    for (const auto& b : def.behaviours) add(b);
    if (placed)
        for (const auto& b : placed->behaviours) add(b);
    // Asking the registry first makes a missing event script a silent case, without the warning
    // from createScript.
    if (!def.scriptClass.empty() && ScriptRegistry::has(def.scriptClass)) {
        // Keeps what follows the last dot, so "scripts.Foo" becomes "Foo". With no dot, rfind
        // gives npos, adding 1 wraps to 0 and the whole name is kept.
        a->eventScript_ = createScript(def.scriptClass, def.scriptClass.substr(def.scriptClass.rfind('.') + 1), true, a);
        if (a->eventScript_) a->behaviours_.push_back({a->eventScript_->behaviourName_, a->eventScript_});
    }
}

// Fills each script in layers, later ones overwriting earlier ones: values from the type, values
// from the placed actor's behaviours, then its single overrides. Only after all scripts have their
// values does the first init run.
void Engine::initActor(Actor* a, const SceneActorDef* placed) {
    const ActorTypeDef& def = a->type_->def();
    for (auto& slot : a->behaviours_) {
        Script& s = *slot.script;
        if (&s == a->eventScript_.get()) {
            copyValues(s, def.scriptAttributes);
        } else {
            for (const auto& b : def.behaviours)
                if (b.name == slot.name) copyValues(s, b.attributes);
        }
        if (placed) {
            // This also covers a behaviour the type already has: attachScripts skipped the second
            // script, but the placed actor's values still replace those of the type.
            for (const auto& b : placed->behaviours)
                if (b.name == slot.name) copyValues(s, b.attributes);
            for (const auto& o : placed->overrides) {
                // An override that names no behaviour is meant for the actor's event script.
                bool forScript = o.behaviour.empty() && &s == a->eventScript_.get();
                if (forScript || (!o.behaviour.empty() && o.behaviour == slot.name)) copyValues(s, {o.attribute});
            }
        }
    }
    startScripts(a);
}

// Stops as soon as one init recycles the actor, so the remaining scripts do not start on a dead or
// reused one.
void Engine::startScripts(Actor* a) {
    unsigned life = a->life_;
    // recycleActor clears behaviours_, so this copy keeps both the loop and the running script
    // alive.
    auto slots = a->behaviours_;
    for (auto& slot : slots) {
        if (a->recycled || a->life_ != life) return;
        runInit(*slot.script);
    }
}

void Engine::copyValues(Script& s, const std::vector<AttributeValueDef>& values) {
    for (const auto& v : values) {
        std::string name = s.internalName(v.name);
        if (name.empty()) continue;  // the class does not hold it
        s.setAttribute(name, resolve(v.value));
    }
}

// An exception is logged and goes no further, so one failing script does not stop the others or
// the loading of the scene.
void Engine::runInit(Script& s) {
    try {
        s.init();
    } catch (const std::exception& e) {
        Log::error("Error in when created for behavior: " + s.behaviourName() + " (" + e.what() + ")");
    } catch (...) {
        Log::error("Error in when created for behavior: " + s.behaviourName());
    }
}

// Turns stored data into live values, looking references up by id. A placed actor can be found
// only once loadScene has created it, and an unknown type, actor or region gives null. Lists are
// resolved item by item, to any depth.
Value Engine::resolve(const DataValue& v) {
    switch (v.type) {
    case DataValue::Type::Null: return {};
    case DataValue::Type::Number: return v.number;
    case DataValue::Type::Boolean: return v.boolean;
    case DataValue::Type::Text: return v.text;
    case DataValue::Type::ActorType: return actorType(v.ref);
    case DataValue::Type::Actor: return sceneActor(v.ref);
    case DataValue::Type::Group: return actorGroup(v.ref);
    case DataValue::Type::Region: return region(v.ref);
    case DataValue::Type::Scene: return GameModel::get()->scenes.get(v.ref);
    case DataValue::Type::List: {
        ValueList items;
        for (const auto& i : v.items) items.push_back(resolve(i));
        return Value::list(std::move(items));
    }
    }
    return {};
}

// The new actor's scripts have run their init by the time this returns, so it may already be
// recycled again. A null type or a missing scene gives null and a warning.
Actor* Engine::createRecycledActor(ActorType* type, double x, double y, int layer) {
    if (!type || !sceneDef_) {
        warnMissingActor("createRecycledActor");
        return nullptr;
    }
    Actor* a = makeActor(type, x, y, layerForConstant(layer), -1);
    attachScripts(a, nullptr);
    initActor(a, nullptr);
    // Set after the init: if that created further actors, this one still ends up as the last
    // created.
    lastCreated_ = a;
    return a;
}

void Engine::createActorInNextScene(ActorType* type, double x, double y, int layer) {
    if (!type) {
        warnMissingActor("createActorInNextScene");
        return;
    }
    nextScene_.push_back({type, x, y, layer});
}

// Ends the actor's life but keeps the object in its pool. A second call does nothing, which
// matters because an actor placed twice in the free list would be handed out as two.
void Engine::recycleActor(Actor* a) {
    if (!a || a->recycled) return;
    a->recycled = true;
    if (world_ && a->type_ && a->type_->def().body.kind != BodyDef::Kind::None) world_->removeActor(*a);
    // Listeners go at once; a listener that is running keeps its own copy until it returns.
    a->updateListeners_.clear();
    a->drawListeners_.clear();
    a->collisionListeners_.clear();
    a->mouseOverListeners_.clear();
    a->behaviours_.clear();
    a->eventScript_.reset();
    a->move_.active = a->grow_.active = false;
    // Free for reuse at once, even though the lists still hold it until compactLists; makeActor
    // deals with an actor taken back before then.
    pools_[a->type_->ID()].free.push_back(a);
    listsDirty_ = true;
}

void Engine::warnMissingActor(const char* operation) {
    Log::once(std::string("Warning: ") + operation + " called with no actor");
}

// --- listeners and timers ------------------------------------------------------------------------

namespace {
// With a null result the listener counts as ownerless and runs whether or not the script is
// enabled.
std::shared_ptr<Script> share(Script* s) {
    if (!s) return nullptr;
    try {
        return s->shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        return nullptr;  // a script not owned by the engine (tests)
    }
}
}  // namespace

// Without an actor the script's own actor is used; only if that is missing too does the listener
// go to the scene's list. The life stored with it lets phaseActors tell whether the listener still
// fits the actor. Adding to a recycled actor does nothing.
void Engine::addUpdateListener(Script* owner, Actor* actor, Script::UpdateFn fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (actor) {
        if (actor->recycled) return;
        auto l = std::make_shared<Actor::UpdateListener>();
        l->owner = share(owner);
        l->life = actor->life_;
        l->fn = std::move(fn);
        actor->updateListeners_.push_back(std::move(l));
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
        auto l = std::make_shared<Actor::DrawListener>();
        l->owner = share(owner);
        l->life = actor->life_;
        l->fn = std::move(fn);
        actor->drawListeners_.push_back(std::move(l));
        return;
    }
    auto l = std::make_shared<SceneDraw>();
    l->owner = share(owner);
    l->fn = std::move(fn);
    sceneDraws_.push_back(std::move(l));
}

// There is no scene-wide fallback here, unlike for updates and drawing; listeners for any pair of
// types or groups go through addSceneCollisionListener.
void Engine::addCollisionListener(Script* owner, Actor* actor, Script::CollisionFn fn) {
    if (!actor && owner) actor = owner->ownActor();
    if (!actor) {
        warnMissingActor("addCollisionListener");
        return;
    }
    if (actor->recycled) return;
    auto l = std::make_shared<Actor::CollisionListener>();
    l->owner = share(owner);
    l->life = actor->life_;
    l->fn = std::move(fn);
    actor->collisionListeners_.push_back(std::move(l));
}

namespace {
// For listeners kept by the engine instead of on an actor. Noting the owner's actor and its life
// lets live() end them when that actor is recycled, although nothing removes them at that moment.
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
    auto l = std::make_shared<Actor::MouseOverListener>();
    l->owner = share(owner);
    l->life = actor->life_;
    l->fn = std::move(fn);
    actor->mouseOverListeners_.push_back(std::move(l));
}

// Timers belong to the scene, so without one the call does nothing. A freed slot is used before
// the list is made longer.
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
    // With a null actor the timer is bound to none, and a periodic one then goes on until the
    // scene is unloaded.
    t.actor = actor;
    t.actorLife = actor ? actor->life_ : 0;
    int m = stepsFor(ms);
    // Zero marks a one-shot timer; it cannot be mistaken for a period, since stepsFor gives at
    // least 1.
    t.periodSteps = periodic ? m : 0;
    t.used = true;
    // A delay of one step set during step 10 is due in step 11.
    timerHeap_.push(TimerKey{steps_ + static_cast<std::uint64_t>(m), ++timerSeq_, slot});
}

// --- messages ------------------------------------------------------------------------------------------

void Engine::shoutToScene(const std::string& message) {
    // A copy, which keeps the scripts alive while their handlers run.
    auto scripts = sceneScripts_;
    for (auto& [name, s] : scripts) {
        if (!s->enabled()) continue;
        // The general message handler is the fallback for scripts that have no custom event of
        // this name.
        if (!s->callCustomEvent(message)) s->forwardMessage(message);
    }
}

// --- sound ------------------------------------------------------------------------------------------------

Sound* Engine::sound(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second.get();
}

// The channel's state is kept even without an audio device. Its volume belongs to the channel, so
// a level set earlier also applies to the next sound played there.
void Engine::playSound(Sound* s, int channel, bool loop) {
    if (!s || channel < 0 || channel >= kChannels) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.sound = s->ID();
    c.loop = loop;
    c.playing = true;
    if (devices_.audio) devices_.audio->play(s->def(), channel, loop, c.volume);
}

void Engine::stopChannel(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.playing = false;
    if (devices_.audio) devices_.audio->stop(channel);
}

void Engine::stopAllSounds() {
    for (int i = 0; i < kChannels; ++i) stopChannel(i);
}

void Engine::setChannelVolume(double volume, int channel) {
    if (channel < 0 || channel >= kChannels) return;
    // Tested before the clamp, because comparisons with NaN are false and std::clamp would pass it
    // through.
    if (std::isnan(volume)) volume = 0;
    volume = std::clamp(volume, 0.0, 1.0);
    channels_[static_cast<size_t>(channel)].volume = volume;
    if (devices_.audio) devices_.audio->setVolume(channel, volume);
}

void Engine::soundFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    // A looping channel still counts as playing after one pass; only stopChannel ends it.
    if (!c.loop) c.playing = false;
}

// --- pictures and effects ----------------------------------------------------------------------------

void Engine::startShaking(double intensity, double seconds) {
    shake_.intensity = intensity;
    // Rounds up like stepsFor but allows zero. A length that is zero, negative or NaN therefore
    // ends a shake already running.
    double steps = std::ceil(seconds * 1000.0 / kStepMs - 1e-9);
    shake_.stepsLeft = !(steps > 0) ? 0 : steps >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                                 : static_cast<int>(steps);
}

// With the scale folder "1x", the file "sprite-3-0.png" becomes
// "assets/graphics/1x/sprite-3-0.png".
std::string Engine::graphicsPath(const std::string& file) { return "assets/graphics/" + IMG_BASE + "/" + file; }

// A picture stored under the key is used before the file at the path. A successful load is stored;
// a failed one is not, so the next call tries again.
std::shared_ptr<Image> Engine::getGraphicAsset(const std::string& key, const std::string& path) {
    auto it = resourceAssets.find(key);
    if (it != resourceAssets.end() && it->second.kind() == Value::Kind::Image) {
        auto bmp = it->second.asImage();
        if (bmp && bmp->image) return bmp->image;
    }
    std::shared_ptr<Image> img = devices_.images ? devices_.images->loadImage(path) : nullptr;
    if (img) {
        auto bmp = std::make_shared<BitmapData>();
        bmp->image = img;
        bmp->width = img->width;
        bmp->height = img->height;
        resourceAssets[key] = Value(bmp);
    }
    return img;
}

std::shared_ptr<Image> Engine::animationImage(int spriteId, const std::string& animationId) {
    std::string file = std::to_string(spriteId) + "-" + animationId + ".png";
    return getGraphicAsset(file, graphicsPath("sprite-" + file));
}

std::shared_ptr<Image> Engine::backgroundImage(int backgroundId, int frame) {
    std::string file = std::to_string(backgroundId) + "-" + std::to_string(frame) + ".png";
    return getGraphicAsset(file, graphicsPath("background-" + file));
}

std::shared_ptr<Image> Engine::tilesetImage(int tilesetId) {
    std::string file = std::to_string(tilesetId) + ".png";
    return getGraphicAsset(file, graphicsPath("tileset-" + file));
}

// The text comes from resourceAssets if it is there, otherwise from a file. The font's picture is
// loaded separately and may be null even when the font is returned.
std::shared_ptr<BitmapFont> Engine::font(int id) {
    auto it = fonts_.find(id);
    // Also returns a stored null, the mark of an earlier failure to find or parse this font.
    if (it != fonts_.end()) return it->second;
    std::string key = std::to_string(id) + ".fnt";
    std::string text;
    auto asset = resourceAssets.find(key);
    if (asset != resourceAssets.end() && asset->second.isText()) {
        text = asset->second.asText();
    } else {
        std::ifstream in(graphicsPath("font-" + key), std::ios::binary);
        if (!in) {
            Log::once("Warning: no font " + std::to_string(id));
            fonts_[id] = nullptr;  // not looked for again in this run
            return nullptr;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::shared_ptr<BitmapFont> f;
    try {
        f = BitmapFont::parse(text, graphicsPath("font-" + key));
    } catch (const std::exception& e) {
        Log::once(std::string("Warning: ") + e.what());
        fonts_[id] = nullptr;
        return nullptr;
    }
    f->id = id;
    f->image = getGraphicAsset(std::to_string(id) + ".png", graphicsPath("font-" + std::to_string(id) + ".png"));
    fonts_[id] = f;
    return f;
}

// Gives a new description of the current frame on each call, sharing the loaded picture. An actor
// without an animation gets an empty one; null is returned only for a null actor.
std::shared_ptr<BitmapData> Engine::imageForActor(Actor* a) {
    if (!a) {
        warnMissingActor("getImageForActor");
        return nullptr;
    }
    auto bmp = std::make_shared<BitmapData>();
    const AnimationDef* anim = a->animation_;
    if (!anim || !a->type_) return bmp;
    bmp->image = animationImage(a->type_->def().spriteId, anim->id);
    // Frames lie side by side in one picture, so frame 3 of a 32 wide animation starts at x 96.
    bmp->x = a->frame_ * anim->width;
    bmp->y = 0;
    bmp->width = anim->width;
    bmp->height = anim->height;
    return bmp;
}

void Engine::attachToLayer(const std::shared_ptr<BitmapData>& image, int refKind, const std::string& ref, double x,
                           double y) {
    if (!image) return;
    Layer* layer = nullptr;
    if (refKind == 0) {
        try {
            // std::stoi throws for text that does not start with a number and for one too large
            // for an int; both end up as an unknown layer.
            layer = layerById(std::stoi(ref));
        } catch (const std::exception&) {
            layer = nullptr;
        }
    } else {
        layer = layerByName(ref);
    }
    if (!layer) {
        Log::once("Warning: no layer '" + ref + "' for a picture");
        return;
    }
    layer->decals.push_back({image, x, y});
}

// HUD pictures belong to the scene and are dropped when it is unloaded.
void Engine::attachToHUD(const std::shared_ptr<BitmapData>& image, double x, double y) {
    if (image) hud_.push_back({image, x, y});
}

// Both ends are included, and the order of the arguments does not matter: 5 and 2 draw from 2 to
// 5. The swap is needed because the distribution requires low not to exceed high.
int Engine::randomInt(int low, int high) {
    if (high < low) std::swap(low, high);
    std::uniform_int_distribution<int> d(low, high);
    return d(rng_);
}

// --- saved records and web pages ------------------------------------------------------------------

void Engine::saveGame(const std::string& name, const std::function<void(bool)>& done) {
    bool ok = false;
    if (devices_.saves) {
        std::vector<std::pair<std::string, Value>> entries;
        for (const auto& n : attributeOrder_) {
            const Value& v = attributes_[n];
            // Saves numbers and booleans only; text, lists and references to game objects stay out
            // of the record.
            if (v.isNumber() || v.isBool()) entries.emplace_back(n, v);
        }
        std::string error;
        ok = devices_.saves->save(name, entries, error);
        if (!ok) Log::error("Could not save the record \"" + name + "\": " + error);
    } else {
        Log::error("Could not save the record \"" + name + "\": no save storage");
    }
    if (done) done(ok);
}

void Engine::loadGame(const std::string& name, const std::function<void(bool)>& done) {
    if (devices_.saves) {
        std::string error;
        auto record = devices_.saves->load(name, error);
        if (!record) {
            Log::error("Could not read the record \"" + name + "\": " + error + "; the defaults stay");
        } else {
            for (const auto& [key, value] : *record) {
                // The same filter as in saveGame, so a record cannot put another kind of value
                // into an attribute. Attributes the record does not mention keep their present
                // value.
                if (value.isNumber() || value.isBool()) setGameAttribute(key, value);
            }
        }
    }
    if (done) done(true);
}

// An address that isSafeWebAddress turns down is logged and does not reach the device.
void Engine::openURL(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        Log::error("Refused to open the address " + Log::quote(url) + ": only http and https addresses open");
        return;
    }
    if (devices_.openUrl) devices_.openUrl(url);
}

}  // namespace tarvex
