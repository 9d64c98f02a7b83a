/*
 * Replaces one scene with another and runs the timed transition around the change. switchScene
 * merely records a request; advanceTransition, called at the end of each step, loads the target
 * once the leaving part is over and then starts the entering part. Loading reads the new data
 * first, tears down the old scene, and then builds layers, regions, physics world and actors
 * before any script starts, because scripts may look up each of these.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace tarvex {

// --- scenes ------------------------------------------------------------------------------------------

void Engine::unloadScene() {
    // Listeners and timers go first, so no closure outlives the objects it names.
    forEachSceneListenerList([](auto& list) { list.clear(); });
    timerHeap_ = {};
    timers_.clear();
    freeTimers_.clear();
    for (auto& [id, pool] : pools_)
        for (auto& a : pool.all) {
            // Actors leave the physics world while it still exists; it is destroyed only after
            // this loop.
            if (world_ && !a->recycled) world_->removeActor(*a);
            a->retire();
        }
    sceneScripts_.clear();
    world_.reset();
    // These lists hold plain pointers to pooled actors, so they are emptied before the pools.
    actors_.clear();
    typeLists_.clear();
    sceneActors_.clear();
    // Groups outlive the scene; only their member lists are emptied.
    for (auto& [id, g] : groups_) g->list.clear();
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
    // Not called for the first scene, as there is none to leave yet.
    if (devices_.beforeSceneChange && sceneDef_) devices_.beforeSceneChange();
    unloadScene();
    // Once-only warnings may appear again in the new scene.
    Log::resetOnce();
    Input::clearSimulated();
    sceneDef_ = def;
    sceneName_ = def->name;
    {
        Scene* s = GameModel::get()->scenes.get(id);
        // The name in the game model, if the scene is listed there, wins over the one in the scene
        // data.
        if (s) sceneName_ = s->getName();
    }

    int order = 0;
    for (const auto& l : def->layers) {
        auto layer = std::make_unique<Layer>();
        layer->id = l.id;
        layer->name = l.name;
        // Layers are listed from back to front, so the order number rises towards the viewer.
        layer->order = order++;
        layer->backgrounds = l.backgrounds;
        layers_.push_back(std::move(layer));
    }
    // At least one layer must exist, so that layerForConstant has something to return for actors
    // placed below.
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
    // Without a world, phasePhysics moves actors by their velocity and no contacts arise.
    if (devices_.physics && !NO_PHYSICS) world_ = devices_.physics->createWorld(data_.game(), *def);

    // Every placed actor, then every queued one, exists before any of them starts.
    std::vector<std::pair<Actor*, const SceneActorDef*>> created;
    for (const auto& placed : def->actors) {
        ActorType* type = actorType(placed.typeId);
        if (!type) {
            Log::once("Warning: scene " + std::to_string(id) + " places unknown actor type " +
                      std::to_string(placed.typeId));
            continue;
        }
        Layer* layer = layerById(placed.layerId);
        // An unknown layer id puts the actor in front; it is not dropped.
        if (!layer) layer = layerForConstant(Script::FRONT);
        Actor* a = makeActor(type, placed.x, placed.y, layer, placed.sceneActorId);
        if (!placed.animation.empty()) a->setAnimation(placed.animation);
        sceneActors_[placed.sceneActorId] = a;
        created.emplace_back(a, &placed);
    }
    std::vector<Queued> queued;
    // Emptied before any script runs, so an actor queued by a starting script waits for the
    // following scene.
    queued.swap(nextScene_);
    for (const auto& q : queued) {
        Actor* a = makeActor(q.type, q.x, q.y, layerForConstant(q.layer), -1);
        created.emplace_back(a, nullptr);
    }
    // Scripts are attached to all actors before the first is started, so one actor's start can
    // reach another's behaviours.
    for (auto& [a, placed] : created) attachScripts(a, placed);
    // An actor recycled by an earlier one's start (and perhaps reused since) is not started here.
    std::vector<unsigned> lives;
    for (auto& [a, placed] : created) lives.push_back(a->life());
    for (size_t i = 0; i < created.size(); ++i) {
        auto [a, placed] = created[i];
        if (!a->inLife(lives[i])) continue;
        initActor(a, placed);
    }

    // Scene behaviours, then the scene script.
    for (const auto& b : def->behaviours) {
        auto s = createScript(b.className, b.name, b.enabled, nullptr);
        if (!s) continue;
        // Values must be in place before runInit below, which may use them.
        copyValues(*s, b.attributes);
        sceneScripts_.emplace_back(b.name, s);
    }
    std::string sceneClass = "scripts.SceneEvents_" + std::to_string(id);
    // substr(8) cuts off "scripts.", so scene 4 gets the class "scripts.SceneEvents_4" and the
    // name "SceneEvents_4". A scene without such a script is allowed.
    if (auto s = createScript(sceneClass, sceneClass.substr(8), true, nullptr)) sceneScripts_.emplace_back("", s);
    // Walks a copy, since a starting script may change sceneScripts_; the copy also keeps each
    // script alive during its call.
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

// Uses the layer the scene names for the constant. If that id does not exist, BACK falls to the
// first layer, and MIDDLE and FRONT to the last. Null only when there are no layers.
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

// The pointers are borrowed and become invalid when the scene unloads.
std::vector<Script*> Engine::sceneScripts() const {
    std::vector<Script*> out;
    for (const auto& [name, s] : sceneScripts_) out.push_back(s.get());
    return out;
}

Script* Engine::sceneBehaviour(const std::string& name) const {
    for (const auto& [n, s] : sceneScripts_)
        if (n == name) return s.get();
    return nullptr;
}

void Engine::switchScene(int sceneId, std::shared_ptr<Transition> leave, std::shared_ptr<Transition> enter) {
    if (isTransitioning()) return;  // a request while a transition runs is dropped
    // Checked here because a failed load at the end of the leaving part would end the game.
    if (!GameModel::get()->scenes.exists(sceneId)) {
        Log::once("Warning: no scene " + std::to_string(sceneId) + " to switch to");
        return;
    }
    // Nothing loads yet. With no leaving transition, a request made during a step takes effect at
    // the end of that same step.
    transition_.phase = TransitionState::Phase::Leaving;
    transition_.leave = std::move(leave);
    transition_.enter = std::move(enter);
    transition_.target = sceneId;
    transition_.elapsedMs = 0;
}

double Engine::screenWidth() const { return data_.game().width; }
double Engine::screenHeight() const { return data_.game().height; }

void Engine::exitGame() {
    // frame tests this flag between steps, so the current step still finishes.
    exitRequested_ = true;
    if (devices_.exitGame) devices_.exitGame();
}

// One step of the running transition; the new scene loads when the leaving part ends.
void Engine::advanceTransition() {
    auto& t = transition_;
    if (t.phase == TransitionState::Phase::Leaving) {
        t.elapsedMs += kStepMs;
        // The small tolerance absorbs rounding in the running sum: adding 0.1 ten times gives
        // slightly less than 1, which would otherwise cost an extra step.
        if (!t.leave || t.elapsedMs >= t.leave->seconds * 1000.0 - 1e-9) {
            int target = t.target;
            // Leaving stays set during loadScene, so a switch requested by a script that is just
            // starting is dropped.
            auto enter = t.enter;
            try {
                loadScene(target);
            } catch (const std::exception& e) {
                // Bad scene data ends the game as bad data at the start does. Every
                // save is written at once, so the record is whole by now.
                t = TransitionState{};
                throw std::runtime_error(std::string("Could not load scene ") + std::to_string(target) + ": " +
                                         e.what());
            }
            // An entering part without length is skipped, which leaves the new scene free to
            // switch again at once.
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

double Engine::TransitionState::progress() const {
    const auto& tr = phase == Phase::Leaving ? leave : enter;
    // A transition without length counts as complete when leaving and as 0 when entering.
    // Otherwise 125 ms into a half-second one gives 0.25.
    if (phase == Phase::None || !tr || tr->seconds <= 0) return phase == Phase::Leaving ? 1.0 : 0.0;
    return std::clamp(elapsedMs / (tr->seconds * 1000.0), 0.0, 1.0);
}

}  // namespace tarvex
