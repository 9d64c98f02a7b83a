#pragma once
// Game data with one more behaviour: a test's probe class put first on every
// actor type of the given groups (the game tests put a message recorder on the
// fighters of both players), under the last part of the class name. The scenes
// are the real data's, read as it reads them; the real data must outlive this.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameData.h"

namespace tarvex::testsupport {

class ProbedData : public GameDataSource {
public:
    ProbedData(GameDataSource& real, const std::string& probeClass, const std::vector<int>& groups);
    const GameDef& game() const override { return game_; }
    std::shared_ptr<const SceneDef> loadScene(int id) override { return real_.loadScene(id); }

private:
    GameDataSource& real_;
    GameDef game_;
};

}  // namespace tarvex::testsupport
