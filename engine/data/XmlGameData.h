#pragma once
// Reads the game data under a data folder (assets/data) into the structures of
// engine/core/GameData.h. The format is described in docs/data-format.md.
//
// The whole game (game.xml, resources.xml, scenes.xml, behaviors.xml) is read and
// checked by the constructor; each scene (scene-N.xml and scene-N.scn) is read
// anew by loadScene. Every fault in the data throws std::runtime_error with a
// message "<file>:<line>: <what is wrong>" ("<file>: <what>" when there is no line,
// as for a missing file).

#include <memory>
#include <string>

#include "engine/core/GameData.h"

namespace tarvex {

class XmlGameData : public GameDataSource {
public:
    explicit XmlGameData(std::string folder = "assets/data");

    const GameDef& game() const override { return game_; }
    std::shared_ptr<const SceneDef> loadScene(int id) override;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    GameDef game_;
};

}  // namespace tarvex
