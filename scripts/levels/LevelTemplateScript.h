#pragma once
// The arena levels' scene script. During a match it
// - takes a crate a fighter touches, fills that player's bullets to 30 and grenades
//   to 3, and 5000 ms later brings a crate back at one of the level's return
//   points, drawn at the pickup (a pickup shortly before the scene ends brings
//   nothing back: the scene's timers end with it);
// - slides the two health bars with the players' health every step;
// - on some levels moves the portraits to the layer "Layer 4".
// Each level scene is this script with its own layout and order of start-up
// steps; the endless levels build on it and call the steps themselves.

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Script.h"
#include "scripts/registry/ArenaPoints.h"

namespace scripts {

struct LevelLayout {
    std::span<const arena::Point> cratePoints{};  // by return point number 1 to 3 (or 4)
    int crateLayerP1 = tarvex::Script::FRONT;  // where a crate taken by player 1 comes back
    int crateLayerP2 = tarvex::Script::FRONT;
    int healthBarP1 = -1;  // scene actor ids of the bars
    int healthBarP2 = -1;
};

// The levels' layouts; the return points are the arena tables' (ArenaPoints.h).
namespace levels {
inline constexpr LevelLayout kWaterfall{arena::kLevels[0].crateReturns, tarvex::Script::MIDDLE,
                                        tarvex::Script::FRONT, 20, 21};
inline constexpr LevelLayout kTomb{arena::kLevels[1].crateReturns, tarvex::Script::FRONT, tarvex::Script::FRONT,
                                   13, 14};
inline constexpr LevelLayout kFuture{arena::kLevels[2].crateReturns, tarvex::Script::FRONT, tarvex::Script::FRONT,
                                     13, 14};
inline constexpr LevelLayout kPyramid{arena::kLevels[3].crateReturns, tarvex::Script::FRONT, tarvex::Script::FRONT,
                                      13, 14};
inline constexpr LevelLayout kCastle{arena::kLevels[4].crateReturns, tarvex::Script::MIDDLE, tarvex::Script::MIDDLE,
                                     16, 17};
// Level6 and Level7: four return points and no health bars.
inline constexpr LevelLayout kBonusArena{arena::kBonusArenaCrateReturns, tarvex::Script::FRONT,
                                         tarvex::Script::FRONT, -1, -1};
}  // namespace levels

class LevelTemplateScript : public tarvex::SceneScript {
public:
    enum class Step { PortraitsToLayer4, CratePickupP1, CratePickupP2, HealthBars };

    static constexpr double kCrateReturnMs = 5000;

    // The return point drawn at the last pickup (1 to the number of points).
    double _RandomCount = 0;

    // `initSteps`: what init does, in order.
    LevelTemplateScript(const LevelLayout& layout, std::initializer_list<Step> initSteps);

    void init() override;

protected:
    // The start-up steps, for scripts that build on this one.
    void run(Step step);
    void addCratePickup(int player);
    void addHealthBars();
    void movePortraitsToLayer4();

    const LevelLayout& layout() const { return layout_; }

private:
    void pickUp(int player, tarvex::Actor* crate);

    LevelLayout layout_;
    std::vector<Step> initSteps_;
};

}  // namespace scripts
