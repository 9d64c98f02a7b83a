#pragma once
// Data: the engine's data object. On its first use (Data::get) it
//   1. creates the game registry by its class name "scripts.MyAssets" (its
//      constructor defines the controls) and takes the registry's AssetLoader view;
//   2. loads everything (loadAll): reads the game data (game.xml, resources.xml,
//      scenes.xml, behaviors.xml), reports 5 and 15, has the registry fill
//      resourceAssets (the preload map), reports 65 and 90, has it fill
//      scenesXML (the scene table), reports 100;
//   3. checks the game data's scene list against the scene table: the same ids
//      with the same names, or a std::runtime_error that says what differs.
// The engine root then builds the engine on the game data, hands it the preload
// map and drops scenesXML (dropScenesXML).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameData.h"
#include "engine/core/Types.h"
#include "engine/startup/AssetLoader.h"
#include "engine/startup/Reflect.h"

namespace tarvex {

class Data {
public:
    // The class name of the game registry.
    static constexpr const char* kRegistryClass = "scripts.MyAssets";

    // Opens the game data; it throws with a message naming the file when the data is bad.
    using Opener = std::function<std::unique_ptr<GameDataSource>()>;
    static void useDataSource(Opener open);

    // The data object, loading everything on first use. Throws std::runtime_error
    // when the registry is missing, the data cannot be read or the scene lists differ.
    static Data& get();
    // The data object if it has been made, else nothing.
    static Data* current();
    // Drops the data object (the end of a run).
    static void release();

    // Start-up progress in percent. The engine shows no preloader, so this does
    // nothing but tell an observer that tests may install.
    static void updatePreloader(int percent);
    using ProgressObserver = std::function<void(int percent)>;
    // Returns the previous observer.
    static ProgressObserver observeProgress(ProgressObserver observer);

    // The preload map, until it is handed to the engine.
    ResourceMap resourceAssets;
    // The scene table as the registry gives it, until the scene descriptors are built.
    std::optional<SceneMap> scenesXML;

    GameDataSource& gameData() const { return *source_; }
    AssetLoader& assetLoader() const { return *loader_; }
    void dropScenesXML() { scenesXML.reset(); }

    // The picture under `key`, read from `path` and stored when the key is
    // missing or holds nothing. Once the engine runs, the engine's map is used.
    std::shared_ptr<Image> getGraphicAsset(const std::string& key, const std::string& path);

    void loadAll();
    // Throws when the game data's scene list differs from scenesXML.
    void checkSceneList() const;

private:
    Data() = default;

    std::shared_ptr<Object> registry_;
    AssetLoader* loader_ = nullptr;
    std::unique_ptr<GameDataSource> source_;
};

}  // namespace tarvex
