/*
 * Builds the whole game definition at construction, reading four files in a fixed order and
 * testing the collected references last, then answers each scene request with a newly read scene.
 */
#include "engine/data/XmlGameData.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/data/FileReaders.h"
#include "engine/data/XmlHelpers.h"

namespace tarvex {

using namespace xmldata;

XmlGameData::XmlGameData(std::string folder) : folder_(std::move(folder)) {
    std::vector<PendingRef> refs;
    {
        const XmlFile file(joinPath(folder_, "game.xml"));
        readGameFile(file, game_, refs);
    }
    {
        const XmlFile file(joinPath(folder_, "scenes.xml"));
        readScenesFile(file, game_);
    }
    {
        const XmlFile file(joinPath(folder_, "behaviors.xml"));
        readBehavioursFile(file, game_);
    }
    // Keeps pointers into the behaviours of game_ and copies of its group and scene ids, so those
    // must be complete by here and the behaviours must not move afterwards.
    const GameIndex index(game_);
    {
        const XmlFile file(joinPath(folder_, "resources.xml"));
        readResourcesFile(file, game_, index, refs);
    }
    // Null sets leave actor and region references untested, as no scene is loaded yet.
    checkRefs(refs, game_, index, nullptr, nullptr);
}

std::shared_ptr<const SceneDef> XmlGameData::loadScene(int id) {
    const auto info = std::find_if(game_.scenes.begin(), game_.scenes.end(),
                                   [&](const SceneInfo& s) { return s.id == id; });
    if (info == game_.scenes.end())
        failFile(joinPath(folder_, "scenes.xml"), "no scene with id " + std::to_string(id));

    const std::string base = joinPath(folder_, "scene-" + std::to_string(id));
    auto scene = std::make_shared<SceneDef>();
    readScene(base, game_, *info, *scene);
    return scene;
}

}  // namespace tarvex
