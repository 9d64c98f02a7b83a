#pragma once
// The monster spawner scenes' script: from the scene's start, every 4000 ms a slow
// monster falls in from 100 pixels above the top edge while the last count of
// live slow monsters is below 20, and the live slow monsters are counted every
// 4000 ms. Two of the scenes drop nothing: one has an empty drop, and the other's
// drop only asks for the next turn while the count is at 20 or more, so that its
// cycle ends at the first turn.

#include <span>

#include "engine/core/Script.h"
#include "scripts/registry/ArenaPoints.h"

namespace scripts {

struct SpawnerLayout {
    enum class Drop { InRange, TwoSided, Nothing, OnlyAtTheCap };
    Drop drop = Drop::Nothing;
    // The range, or for a two-sided drop range 1 and range 2: the side is drawn
    // first, 1 choosing range 1.
    std::span<const arena::DropRange> drops{};
    int layer = tarvex::Script::FRONT;
};

// The drop ranges are the arena tables' (ArenaPoints.h).
namespace levels {
inline constexpr SpawnerLayout kSingle1{SpawnerLayout::Drop::InRange, arena::kSpawnerDropsSingle1,
                                        tarvex::Script::FRONT};
inline constexpr SpawnerLayout kSingle2{SpawnerLayout::Drop::Nothing};
inline constexpr SpawnerLayout kSingle3{SpawnerLayout::Drop::OnlyAtTheCap};
inline constexpr SpawnerLayout kSingle4{SpawnerLayout::Drop::InRange, arena::kSpawnerDropsSingle4,
                                        tarvex::Script::FRONT};
inline constexpr SpawnerLayout kSingle5{SpawnerLayout::Drop::TwoSided, arena::kSpawnerDropsSingle5,
                                        tarvex::Script::BACK};
inline constexpr SpawnerLayout kVersus5 = kSingle5;
}  // namespace levels

class MonsterSpawnerScript : public tarvex::SceneScript {
public:
    static constexpr double kDropEveryMs = 4000;
    static constexpr double kRecountEveryMs = 4000;
    static constexpr int kMonsterCap = 20;

    double _count = 0;  // live slow monsters at the last count

    explicit MonsterSpawnerScript(const SpawnerLayout& layout);

    void init() override;
    // One turn of the drop cycle.
    void _customEvent_spawn();

private:
    void scheduleNextTurn();
    void recount();

    SpawnerLayout layout_;
};

}  // namespace scripts
