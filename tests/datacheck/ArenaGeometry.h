#pragma once
// Where the fighters and the monsters can go on an arena: its solid tiles, its
// planks, and a fighter's jump as the physics makes it. The same rules as
// tools/datagen/check.py, on the data as the game loads it.
//
// A surface is the top of a run of solid cells with no solid cell right above, or
// the top of a plank. Fighters jump up through planks and drop through them;
// monsters and everything else pass planks by. The side edges are open: what
// leaves one side comes in at the other. Positions are the left edge of a body,
// tried every 4 px.

#include <string>
#include <vector>

#include "engine/core/GameData.h"

namespace tarvex::datacheck {

inline constexpr double kRunSpeed = 30;  // m/s: the fighter controller's running speed (its own constant)
inline constexpr int kHeadroom = 64;     // room over a surface under an overhang, and over a plank

// A fighter's jump: its body and how far the jump impulse lifts it.
struct Jump {
    int width = 0, height = 0;  // the body's box
    int rise = 0;               // px, stepped as the physics steps
    double gravity = 0;         // m/s^2
};

// The jump of fighter type `typeId` under `gravity`: its "Control" behaviour's
// _JumpForce over the mass of its body (density times the box of its first
// animation), in 10 ms steps of semi-implicit Euler as Box2D integrates.
Jump jumpOf(const GameDef& game, int typeId, double gravity);

struct Plank {
    int x, y, width;
};

struct Surface {
    bool plank = false;
    int x0 = 0, x1 = 0, y = 0;
};

class ArenaGeometry {
public:
    // `solid[row][col]`: 32 px cells.
    ArenaGeometry(std::vector<std::vector<bool>> solid, std::vector<Plank> planks, Jump jump, int monsterHeight = 32);

    // The cells of a loaded scene's tile layers and the planks among its actors
    // (the types of `plankTypes`, as wide as their first animation).
    static ArenaGeometry ofScene(const GameDef& game, const SceneDef& scene, const std::vector<int>& plankTypes,
                                 Jump jump);

    const std::vector<Surface>& surfaces() const { return surfaces_; }
    const Surface& floor() const { return surfaces_[floor_]; }

    // One line per fault of each rule; none when the rule holds.
    std::vector<std::string> lowOverhangs() const;   // tile surfaces with an overhang under kHeadroom above
    std::vector<std::string> lowPlanks() const;      // planks with under kHeadroom over where a fighter stands
    std::vector<std::string> cutOff() const;         // surfaces a fighter cannot reach from the floor or leave for it
    std::vector<std::string> floorStops() const;     // floor columns where a walking monster is stopped
    // A monster dropped at each x of [from, to] (step 4) from above the screen: the
    // first ledge other than the floor it can end up pacing on for good.
    std::vector<std::string> monsterTraps(int from, int to) const;

private:
    bool solidAt(int col, int row) const;
    bool clear(int x0, int y0, int x1, int y1) const;
    int roomOver(int x0, int x1, int y) const;  // -1: nothing above
    const Surface* landing(int bx, int feet, int width, bool planks) const;
    std::vector<int> stands(const Surface& s) const;
    std::vector<int> ways(size_t from, const std::vector<int>& stand) const;
    double reach(int rise, int fall) const;
    const Surface* trap(const Surface* s, std::vector<const Surface*>& seen) const;

    std::vector<std::vector<bool>> solid_;
    int cols_ = 0;
    std::vector<Plank> planks_;
    Jump jump_;
    int monsterHeight_;
    std::vector<Surface> surfaces_;
    size_t floor_ = 0;
};

}  // namespace tarvex::datacheck
