/*
 * Owns the single Data object and takes it through its start-up load. Data::get creates the
 * registry, finds its AssetLoader view, loads the data, the preload map and the scene table, and
 * then compares the two scene lists. A failure on the way throws and leaves no object behind.
 * Afterwards getGraphicAsset serves pictures from the preload map, or from the running engine once
 * there is one. useDataSource must have supplied an opener before the first get.
 */
#include "engine/startup/Data.h"

#include <set>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/startup/Assets.h"

namespace tarvex {

namespace {
struct DataState {
    std::unique_ptr<Data> instance;
    Data::Opener open;
    Data::ProgressObserver observer;
};

DataState& st() {
    static DataState s;
    return s;
}
}  // namespace

void Data::useDataSource(Opener open) { st().open = std::move(open); }

Data& Data::get() {
    DataState& s = st();
    // Also taken by a call made while loading is still under way, which then gets the partly
    // filled object.
    if (s.instance) return *s.instance;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Data> d(new Data());
    d->registry_ = Reflect::createInstance(kRegistryClass);
    if (!d->registry_)
        throw std::runtime_error(std::string("The game registry ") + kRegistryClass + " is not part of the program.");
    // loader_ is a second view of the object that registry_ owns, so it is valid just as long as
    // registry_ holds it.
    d->loader_ = dynamic_cast<AssetLoader*>(d->registry_.get());
    if (!d->loader_) throw std::runtime_error(std::string("The game registry ") + kRegistryClass + " loads nothing.");
    // The object is in place before it loads, so that the registry's progress
    // reports find it.
    s.instance = std::move(d);
    try {
        s.instance->loadAll();
        s.instance->checkSceneList();
    } catch (...) {
        // Without this the next get() would return a half-loaded object; now it starts again from
        // the beginning.
        s.instance.reset();
        throw;
    }
    return *s.instance;
}

Data* Data::current() { return st().instance.get(); }

// References handed out by get() dangle after this call.
void Data::release() { st().instance.reset(); }

void Data::updatePreloader(int percent) {
    if (st().observer) st().observer(percent);
}

Data::ProgressObserver Data::observeProgress(ProgressObserver observer) {
    ProgressObserver old = std::move(st().observer);
    st().observer = std::move(observer);
    return old;
}

void Data::loadAll() {
    if (!st().open) throw std::runtime_error("The engine has no reader of the game data.");
    source_ = st().open();  // reads and checks the data files
    if (!source_) throw std::runtime_error("The game data could not be opened.");
    updatePreloader(5);
    // The reader has the behaviour descriptions with the rest.
    updatePreloader(15);
    // Entries left by an earlier load must not mix with what the registry fills in now.
    resourceAssets.clear();
    loader_->loadResources(resourceAssets);
    updatePreloader(65);
    // The resource descriptions came with the data files.
    updatePreloader(90);
    scenesXML.emplace();
    loader_->loadScenes(*scenesXML);
    updatePreloader(100);
}

void Data::checkSceneList() const {
    // After dropScenesXML there is no table left to compare with.
    if (!scenesXML) return;
    const SceneMap& table = *scenesXML;
    std::string problems;
    int count = 0;
    auto note = [&](const std::string& p) {
        // Counting goes on past the five differences that are spelled out: with seven, the message
        // lists five and ends in "; and 2 more".
        if (++count > 5) return;
        if (!problems.empty()) problems += "; ";
        problems += p;
    };
    std::set<int> seen;
    for (const SceneInfo& s : source_->game().scenes) {
        seen.insert(s.id);
        auto it = table.find(s.id);
        if (it == table.end()) note("scene " + std::to_string(s.id) + " \"" + s.name + "\" is not in the table");
        else if (it->second != s.name)
            note("scene " + std::to_string(s.id) + " is \"" + s.name + "\" in the data but \"" + it->second +
                 "\" in the table");
    }
    // The loop above finds ids absent from the table and names that differ; this one finds table
    // ids that the data lacks.
    for (const auto& [id, name] : table)
        if (!seen.count(id)) note("scene " + std::to_string(id) + " \"" + name + "\" is missing from the data");
    if (count > 5) problems += "; and " + std::to_string(count - 5) + " more";
    if (!problems.empty())
        throw std::runtime_error("The game data's scene list (scenes.xml) differs from the game's scene table: " +
                                 problems + ".");
}

std::shared_ptr<Image> Data::getGraphicAsset(const std::string& key, const std::string& path) {
    if (Engine::engine) return Engine::engine->getGraphicAsset(key, path);
    auto it = resourceAssets.find(key);
    if (it != resourceAssets.end()) {
        auto bmp = it->second.asImage();
        if (bmp && bmp->image) return bmp->image;
    }
    // Bypasses the cache of Assets, because resourceAssets keeps the picture itself.
    auto bmp = Assets::getBitmapData(path, false);
    resourceAssets[key] = bmp ? Value(bmp) : Value();
    return bmp ? bmp->image : nullptr;
}

}  // namespace tarvex
