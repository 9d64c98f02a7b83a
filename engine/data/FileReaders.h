#pragma once
// The readers of each kind of data file, used by XmlGameData. Internal to
// engine/data; every fault throws std::runtime_error naming the file and line.

#include <string>
#include <vector>

#include "engine/core/GameData.h"
#include "engine/data/XmlHelpers.h"

namespace tarvex {
namespace xmldata {

// game.xml, scenes.xml, behaviors.xml
void readGameFile(const XmlFile& file, GameDef& g, std::vector<PendingRef>& refs);
void readScenesFile(const XmlFile& file, GameDef& g);
void readBehavioursFile(const XmlFile& file, GameDef& g);

// resources.xml
void readResourcesFile(const XmlFile& file, GameDef& g, const GameIndex& index, std::vector<PendingRef>& refs);

// scene-N.xml and scene-N.scn, `base` being the path without the extension.
void readScene(const std::string& base, const GameDef& game, const SceneInfo& info, SceneDef& scene);

}  // namespace xmldata
}  // namespace tarvex
