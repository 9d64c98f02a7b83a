#pragma once
// The endless levels' scene script: the level template (crates, health bars) and
// the horde. From the scene's start, every 4000 ms a monster falls in from 100
// pixels above the top edge while the last count of live monsters is below 20,
// five slow ones and five fast ones in turn from a random place in that cycle; the
// live monsters are counted every 4000 ms; player 1's kills are drawn at the top
// left and, with two players, player 2's right-aligned at the top right. In solo
// endless player 2's display is greyed at the start.

#include <span>

#include "engine/core/Drawing.h"
#include "scripts/levels/LevelTemplateScript.h"
#include "scripts/registry/ArenaPoints.h"

namespace scripts {

// Where and how one endless level drops its monsters.
struct EndlessLayout {
    LevelLayout level;
    // Drops fall in range 1, or on a two-sided level (two ranges) in range 1 or
    // range 2, the side drawn anew for every drop (a draw of 2 chooses range 2).
    std::span<const arena::DropRange> drops{};
    int dropLayer = tarvex::Script::FRONT;
    bool portraitsToLayer4Later = false;  // 50 ms after the start
};

// The drop ranges are the arena tables' (ArenaPoints.h).
namespace levels {
inline constexpr EndlessLayout kWaterfallEndless{kWaterfall, arena::kLevels[0].endlessDrops, tarvex::Script::FRONT};
inline constexpr EndlessLayout kTombEndless{kTomb, arena::kLevels[1].endlessDrops, tarvex::Script::FRONT};
inline constexpr EndlessLayout kFutureEndless{kFuture, arena::kLevels[2].endlessDrops, tarvex::Script::FRONT};
inline constexpr EndlessLayout kPyramidEndless{kPyramid, arena::kLevels[3].endlessDrops, tarvex::Script::FRONT};
inline constexpr EndlessLayout kCastleEndless{kCastle, arena::kLevels[4].endlessDrops, tarvex::Script::MIDDLE, true};
}  // namespace levels

class EndlessLevelScript : public LevelTemplateScript {
public:
    static constexpr double kDropEveryMs = 4000;
    static constexpr double kRecountEveryMs = 4000;
    static constexpr double kPortraitsAfterMs = 50;
    static constexpr int kMonsterCap = 20;

    double _count = 0;   // live monsters at the last count
    double _switch = 0;  // place in the cycle: 1 to 5 drop a slow monster, 6 to 10 a fast one

    explicit EndlessLevelScript(const EndlessLayout& layout);

    void init() override;
    // One turn of the drop cycle; it schedules the next.
    void _customEvent_spawn();

private:
    void recount();
    void drawCounters(tarvex::G& g);
    void greyPlayer2();

    EndlessLayout endless_;
};

}  // namespace scripts
