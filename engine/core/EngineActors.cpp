/*
 * Looks up game objects by id and takes actors through making, set-up and recycling. For an actor
 * made during play, createRecycledActor calls makeActor to take an object from the type's pool and
 * list it, attachScripts to give it its scripts, and initActor to fill in their attributes and
 * then start them. recycleActor returns the object to the pool at once but leaves it in the
 * scene's lists until compactLists runs at the end of a step. Code that walks those lists must
 * therefore skip recycled actors.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace tarvex {

// --- actors --------------------------------------------------------------------------------------------

ActorType* Engine::actorType(int id) {
    ActorType* type = nullptr;
    // An id inside the range of typesById_ is settled there: a null entry means unknown, and
    // types_ is not searched. With 10 entries, id 4 reads the vector, while 12 or -1 goes to the
    // map.
    if (id >= 0 && static_cast<std::size_t>(id) < typesById_.size()) type = typesById_[static_cast<std::size_t>(id)];
    else if (auto it = types_.find(id); it != types_.end()) type = it->second.get();
    if (!type) {
        // Remembered so that warnMissingType can name the id when the null pointer later reaches a
        // creation call. The next successful lookup clears it.
        unknownType_ = id;
        return nullptr;
    }
    unknownType_.reset();
    return type;
}

// Never returns null: an id not seen before gets a new group with an empty name.
Group* Engine::actorGroup(int id) {
    auto it = groups_.find(id);
    if (it != groups_.end()) return it->second.get();
    auto [ins, ok] = groups_.emplace(id, std::make_unique<Group>(id, ""));
    (void)ok;
    return ins->second.get();
}

// The result is the live list, not a copy, so creating an actor of this type while walking it can
// invalidate iterators.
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

Actor* Engine::makeActor(ActorType* type, double x, double y, Layer* layer, int sceneActorId) {
    Pool& pool = pools_[type->ID()];
    Actor* a;
    if (!pool.free.empty()) {
        a = pool.free.back();
        pool.free.pop_back();
    } else {
        // The pool owns its actors through unique_ptr, so raw Actor pointers held elsewhere stay
        // valid when this vector grows.
        pool.all.push_back(std::make_unique<Actor>());
        a = pool.all.back().get();
    }
    if (a->listedInScene()) {
        // Recycled and taken again in the same step: drop the stale entries first.
        auto drop = [a](std::vector<Actor*>& v) { v.erase(std::remove(v.begin(), v.end(), a), v.end()); };
        // Without these removals the pushes below would list the actor twice, and phaseActors
        // would give it two turns in one step. They come before beginLife because getGroup must
        // still give the group of the ended life.
        drop(actors_);
        drop(typeLists_[type->ID()]);
        if (a->getGroup()) drop(a->getGroup()->list);
    }
    Group* group = actorGroup(type->def().groupId);
    a->beginLife(this, type, group, sceneActorId, layer, ++creationCounter_, x, y);
    actors_.push_back(a);
    typeLists_[type->ID()].push_back(a);
    group->list.push_back(a);
    a->setListedInScene(true);
    if (world_ && type->def().body.kind != BodyDef::Kind::None) world_->addActor(*a);
    return a;
}

namespace {
// One copy of each behaviour and class name, kept for the program's life: a
// script made for every actor created names them without a string of its own.
const std::string& keptName(const std::string& name) {
    static std::unordered_set<std::string> names;
    // Scripts keep pointers to these strings. That works because an unordered_set does not move
    // its elements when it rehashes.
    return *names.insert(name).first;
}
}  // namespace

std::shared_ptr<Script> Engine::createScript(const std::string& className, const std::string& behaviourName,
                                             bool enabled, Actor* actor) {
    std::shared_ptr<Script> s = ScriptRegistry::create(className, actor);
    if (!s) {
        Log::once("Warning: no script class " + className);
        return nullptr;
    }
    s->behaviourName_ = &keptName(behaviourName);
    s->className_ = &keptName(className);
    s->enabled_ = enabled;
    return s;
}

void Engine::attachScripts(Actor* a, const SceneActorDef* placed) {
    const ActorTypeDef& def = a->getType()->def();
    auto add = [&](const BehaviourDef& b) {
        // The first behaviour of a name wins, and the type's come before the placed actor's. A
        // placed one of the same name adds no second script; it only changes values in initActor.
        if (a->getBehaviour(b.name)) return;
        if (auto s = createScript(b.className, b.name, b.enabled, a)) a->attachBehaviour(s);
    };
    for (const auto& b : def.behaviours) add(b);
    if (placed)
        for (const auto& b : placed->behaviours) add(b);
    if (!def.scriptClass.empty() && ScriptRegistry::has(def.scriptClass)) {
        // The event script is named by the last part of its class: "a.b.Foo" gives "Foo". With no
        // dot, npos + 1 wraps to 0 and the whole name is used.
        auto s = createScript(def.scriptClass, def.scriptClass.substr(def.scriptClass.rfind('.') + 1), true, a);
        if (s) a->attachEventScript(s);
    }
}

// Later writes win: the type's values, then the placed behaviour's, then the overrides. Every
// script has its values before the first init runs, so an init may read another script's
// attributes.
void Engine::initActor(Actor* a, const SceneActorDef* placed) {
    const ActorTypeDef& def = a->getType()->def();
    const Script* eventScript = a->getEventScript();
    for (const auto& slot : a->behaviours()) {
        Script& s = *slot.script;
        if (&s == eventScript) {
            copyValues(s, def.scriptAttributes);
        } else {
            for (const auto& b : def.behaviours)
                if (b.name == *slot.name) copyValues(s, b.attributes);
        }
        if (placed) {
            for (const auto& b : placed->behaviours)
                if (b.name == *slot.name) copyValues(s, b.attributes);
            for (const auto& o : placed->overrides) {
                // An override that names no behaviour is meant for the event script.
                bool forScript = o.behaviour.empty() && &s == eventScript;
                if (forScript || (!o.behaviour.empty() && o.behaviour == *slot.name)) copyValues(s, {o.attribute});
            }
        }
    }
    startScripts(a);
}

void Engine::startScripts(Actor* a) {
    unsigned life = a->life();
    // The scripts attached now, taken before the first starts (on the stack for
    // the few an actor has).
    const auto& slots = a->behaviours();
    constexpr std::size_t kFew = 8;
    std::array<std::shared_ptr<Script>, kFew> few;
    std::vector<std::shared_ptr<Script>> many;
    const std::size_t n = slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (n <= kFew) few[i] = slots[i].script;
        else many.push_back(slots[i].script);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // An init may recycle this actor, and the pool may even hand it out again. The life number
        // tells the two lives apart, so the remaining scripts of the ended life are not started.
        if (!a->inLife(life)) return;
        runInit(n <= kFew ? *few[i] : *many[i]);
    }
}

void Engine::copyValues(Script& s, const std::vector<AttributeValueDef>& values) {
    for (const auto& v : values) {
        std::string name = s.internalName(v.name);
        if (name.empty()) continue;  // the class does not hold it
        s.setAttribute(name, resolve(v.value));
    }
}

void Engine::runInit(Script& s) {
    // An exception ends only this script's init; startScripts goes on with the next one.
    try {
        s.init();
    } catch (const std::exception& e) {
        Log::error("Error in when created for behavior: " + s.behaviourName() + " (" + e.what() + ")");
    } catch (...) {
        Log::error("Error in when created for behavior: " + s.behaviourName());
    }
}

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

Actor* Engine::createRecycledActor(ActorType* type, double x, double y, int layer) {
    if (!type) {
        warnMissingType("createRecycledActor");
        return nullptr;
    }
    if (!sceneDef_) {
        Log::once("Warning: createRecycledActor of actor type " + std::to_string(type->ID()) +
                  " with no scene running; nothing was made");
        return nullptr;
    }
    Actor* a = makeActor(type, x, y, layerForConstant(layer), -1);
    attachScripts(a, nullptr);
    initActor(a, nullptr);
    // Set after the scripts have started, so if an init creates actors of its own, the outer actor
    // is still the last one recorded.
    lastCreated_ = a;
    return a;
}

void Engine::createActorInNextScene(ActorType* type, double x, double y, int layer) {
    if (!type) {
        warnMissingType("createActorInNextScene");
        return;
    }
    nextScene_.push_back({type, x, y, layer});
}

void Engine::recycleActor(Actor* a) {
    // A second call does nothing; otherwise the object would enter the free list twice and be
    // handed out as two actors.
    if (!a || a->recycled) return;
    // Listeners go at once; a listener that is running keeps its own copy until it returns.
    a->retire();
    ActorType* type = a->getType();
    if (world_ && type && type->def().body.kind != BodyDef::Kind::None) world_->removeActor(*a);
    pools_[type->ID()].free.push_back(a);
    // The lists are only marked here, since callers such as cullFarActors are walking actors_ when
    // they recycle.
    listsDirty_ = true;
}

void Engine::warnMissingActor(const char* operation) {
    Log::once(std::string("Warning: ") + operation + " called with no actor");
}

void Engine::warnMissingType(const char* operation) const {
    if (unknownType_)
        Log::once(std::string("Warning: ") + operation + ": the game data has no actor type " +
                  std::to_string(*unknownType_) + "; nothing was made");
    else
        Log::once(std::string("Warning: ") + operation + " called with no actor type; nothing was made");
}

}  // namespace tarvex
