// The engine's construction and its game attributes. The rest of the engine is in
// EngineLoop.cpp (the loop and the step phases), EngineScenes.cpp (scenes and
// transitions), EngineActors.cpp, EngineListeners.cpp (listeners, timers, messages)
// and EngineMedia.cpp (sound, pictures, effects, saved records, web pages).

#include "engine/core/Engine.h"

namespace tarvex {

// Builds the actor type, group, sound and attribute tables from the game data, refills the
// process-wide scene table, and serves the game attributes. The newest engine constructed becomes
// the one behind the static attribute calls; once it is destroyed, reads give an empty Value and
// writes do nothing.
Engine* Engine::engine = nullptr;
double Engine::SCALE = 1.0;
std::string Engine::IMG_BASE = "1x";
bool Engine::NO_PHYSICS = false;
bool Engine::DEBUG_DRAW = false;
bool Engine::SMOOTHING = false;
bool Engine::PIXEL_SNAP = false;
bool Engine::SHOW_STATS = false;

GameModel* GameModel::get() {
    static GameModel model;
    return &model;
}

// --- construction ----------------------------------------------------------------------

Engine::Engine(GameDataSource& data, EngineDevices devices) : data_(data), devices_(std::move(devices)) {
    engine = this;
    const GameDef& g = data_.game();
    for (const auto& [id, def] : g.actorTypes) {
        auto sp = g.sprites.find(def.spriteId);
        types_[id] = std::make_unique<ActorType>(def, sp == g.sprites.end() ? nullptr : &sp->second);
        // Ids outside 0 to 4095 are found through types_ alone. If the first id is 7, the vector
        // grows to 8 entries and 0 to 6 stay null until a type fills them.
        if (id >= 0 && id < kTypesByIdLimit) {
            if (typesById_.size() <= static_cast<std::size_t>(id)) typesById_.resize(static_cast<std::size_t>(id) + 1);
            typesById_[static_cast<std::size_t>(id)] = types_[id].get();
        }
    }
    for (const auto& grp : g.groups) groups_[grp.id] = std::make_unique<Group>(grp.id, grp.name);
    if (!groups_.count(1)) groups_[1] = std::make_unique<Group>(1, "Terrain");
    for (const auto& [id, def] : g.sounds) sounds_[id] = std::make_unique<Sound>(def);
    for (const auto& a : g.attributes) {
        // A repeated name keeps its first place in the order but takes the last value.
        if (!attributes_.count(a.name)) attributeOrder_.push_back(a.name);
        attributes_[a.name] = resolve(a.value);
    }
    GameModel* model = GameModel::get();
    // The table holds raw pointers into owned_, so it is emptied before the scenes it points to
    // are destroyed.
    model->scenes.clear();
    model->owned_.clear();
    for (const auto& s : g.scenes) {
        model->owned_.push_back(std::make_unique<Scene>(s.id, s.name));
        model->scenes.set(s.id, model->owned_.back().get());
    }
    for (auto& c : channels_) c.volume = 1;
}

Engine::~Engine() {
    unloadScene();
    // A later engine may have taken over the static pointer; it must then stay set.
    if (engine == this) engine = nullptr;
}

// --- game attributes -----------------------------------------------------------------------

Value Engine::getGameAttribute(const std::string& name) {
    if (!engine) return {};
    auto it = engine->attributes_.find(name);
    return it == engine->attributes_.end() ? Value() : it->second;
}

void Engine::setGameAttribute(const std::string& name, const Value& value) {
    if (!engine) return;
    auto [it, inserted] = engine->attributes_.insert_or_assign(name, value);
    (void)it;
    if (inserted) engine->attributeOrder_.push_back(name);
}

}  // namespace tarvex
