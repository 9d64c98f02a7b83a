// opponent-measure: plays matches against the computer opponent headless and
// prints, per level, temper and player 1's play, what the opponent did: its
// longest idle stretch, the lives it took and lost, the time without
// ammunition and the crates it took. A measuring tool, not a test.
//
//     opponent-measure [--seconds S] [--seed N] [--points "X,Y X,Y ..."] LEVEL TEMPER PLAYER
//
// LEVEL 1-5 (the versus-computer scene of that level), TEMPER 1-3, PLAYER
// standing, pacing or roaming. One line per run, tab-separated.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "OpponentMatch.h"

using namespace tarvex::test;
using namespace tarvex::test::opponent;

int main(int argc, char** argv) {
    double seconds = 180;
    std::uint32_t seed = 20240229;
    bool havePoints = false;
    std::vector<std::pair<double, double>> points;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<std::uint32_t>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--points")) {  // "x,y x,y ...": the jump points to play with
            havePoints = true;
            std::istringstream in(argv[i + 1]);
            double x, y;
            char comma;
            while (in >> x >> comma >> y) points.emplace_back(x, y);
        }
    }
    if (argc - i != 3) {
        std::fprintf(stderr, "usage: opponent-measure [--seconds S] [--seed N] LEVEL TEMPER standing|pacing|roaming\n");
        return 2;
    }
    const int level = std::atoi(argv[i]);
    const int temper = std::atoi(argv[i + 1]);
    const std::string who = argv[i + 2];
    const int scenes[] = {scene::kLevel1Single, scene::kLevel2Single, scene::kLevel3Single, scene::kLevel4Single,
                          scene::kLevel5Single};
    if (level < 1 || level > 5) return 2;
    Player p = who == "pacing" ? Player::Pacing : who == "roaming" ? Player::Roaming : Player::Standing;
    Seen s = playMatch(scenes[level - 1], temper, p, seconds * 1000, seed, havePoints ? &points : nullptr);
    std::printf("L%d\tT%d\t%s\tidle %.1f s (from %.1f at %.0f,%.0f)\ttaken %d\tlost %d\tnoammo %.1f s\tcrates %d%s\n",
                level, temper, nameOf(p), s.longestIdleS, s.idleFromS, s.idleX, s.idleY, s.livesTaken, s.livesLost,
                s.noAmmoS, s.cratesTaken, s.ran ? "" : "\t(ended early)");
    return 0;
}
