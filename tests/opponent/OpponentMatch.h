#pragma once
// A match against the computer opponent, played headless for a given time, and
// what is seen of the opponent meanwhile: its longest stretch without moving
// 5 px or firing a shot, the lives it took from player 1, the time it had no
// ammunition and the crates it took. Player 1 either stands where it lands or
// plays one of a few fixed rhythms of walking, jumping and firing.
//
// The match is given lives enough to last the whole time.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "GameIds.h"

namespace tarvex::test::opponent {

// A control held for `length` steps out of every `period`, from `start` on;
// with a `pulse`, only the first 3 steps of every `pulse` inside that window
// (a burst of presses).
struct Rhythm {
    const char* control;
    int period, start, length, pulse = 0;
    bool held(int step) const {
        const int at = step % period;
        if (at < start || at >= start + length) return false;
        return pulse == 0 || (at - start) % pulse < 3;
    }
};

// Player 1's play: nothing pressed, or a walking, jumping and firing rhythm.
enum class Player { Standing, Pacing, Roaming };

inline const std::vector<Rhythm>& rhythmOf(Player p) {
    static const std::vector<Rhythm> none;
    // Walks right and back, hops now and then, fires bursts of three.
    static const std::vector<Rhythm> pacing = {
        {"right", 400, 0, 150}, {"left", 400, 200, 150}, {"up", 130, 20, 8}, {"L", 300, 50, 90, 30},
    };
    // Longer runs each way with more jumps, drops through planks, fires often.
    static const std::vector<Rhythm> roaming = {
        {"left", 700, 0, 260},  {"right", 700, 330, 300}, {"up", 55, 0, 6},
        {"Down", 900, 600, 30}, {"L", 170, 10, 120, 40},
    };
    switch (p) {
        case Player::Pacing: return pacing;
        case Player::Roaming: return roaming;
        default: return none;
    }
}

inline const char* nameOf(Player p) {
    switch (p) {
        case Player::Pacing: return "pacing";
        case Player::Roaming: return "roaming";
        default: return "standing";
    }
}

struct Seen {
    double longestIdleS = 0;   // longest time without moving 5 px or firing
    double idleFromS = 0;      // when that stretch began
    double idleX = 0, idleY = 0;  // where the opponent stood in it
    int livesTaken = 0;        // lives player 1 lost
    int livesLost = 0;         // lives the opponent lost
    double noAmmoS = 0;        // time with "Ammo2" at 0
    int cratesTaken = 0;       // refills of player 2's ammunition or grenades
    bool ran = false;          // the scene ran to the end with both fighters
};

inline double num(const char* attr) {
    Value v = GameHarness::attr(attr);
    return v.isNumber() ? v.asNumber() : 0;
}

// Plays `ms` of game time on `sceneId` at `temper` with player 1 playing `p1`.
// `points`, when given, replace the level's jump points (x, y of each marker).
inline Seen playMatch(int sceneId, int temper, Player p1, double ms, std::uint32_t seed = 20240229,
                      const std::vector<std::pair<double, double>>* points = nullptr) {
    GameHarness game(seed);
    GameHarness::setAttr("1player", true);
    GameHarness::setAttr("Versusmode", true);
    GameHarness::setAttr("player2AI", temper);
    GameHarness::setAttr("Lives", 999);
    game.startMatch(sceneId);
    if (points) {
        game.removeAll(type::kAIJumpPoint);
        for (auto [x, y] : *points)
            Script::createRecycledActor(Script::getActorType(type::kAIJumpPoint), x, y, Script::MIDDLE);
    }

    Seen seen;
    const auto& rhythm = rhythmOf(p1);
    const int steps = static_cast<int>(ms / Engine::kStepMs + 0.5);
    Actor* ai = game.fighter(2);
    if (!ai || !game.fighter(1)) return seen;
    double anchorX = ai->getX(), anchorY = ai->getY();
    int anchorStep = 0;
    double lives = num("Lives"), lives2 = num("Lives2"), ammo = num("Ammo2"), grenades = num("GAmmo2");
    for (int s = 0; s < steps; ++s) {
        for (const Rhythm& r : rhythm) {
            const bool now = r.held(s), before = s > 0 && r.held(s - 1);
            if (now && !before) game.press(r.control);
            if (!now && before) game.release(r.control);
        }
        game.step();
        ai = game.fighter(2);
        if (game.engine().currentSceneId() != sceneId || !ai || !game.fighter(1)) return seen;

        const double l = num("Lives"), l2 = num("Lives2"), a = num("Ammo2"), g = num("GAmmo2");
        if (l < lives) seen.livesTaken += static_cast<int>(lives - l);
        if (l2 < lives2) seen.livesLost += static_cast<int>(lives2 - l2);
        const bool died = l2 < lives2;
        if (!died && (a > ammo || g > grenades)) ++seen.cratesTaken;
        const bool fired = a < ammo && !died;
        lives = l, lives2 = l2, ammo = a, grenades = g;
        if (a == 0) seen.noAmmoS += Engine::kStepMs / 1000;

        if (fired || std::hypot(ai->getX() - anchorX, ai->getY() - anchorY) >= 5) {
            anchorX = ai->getX();
            anchorY = ai->getY();
            anchorStep = s + 1;
        }
        const double idle = (s + 1 - anchorStep) * Engine::kStepMs / 1000;
        if (idle > seen.longestIdleS) {
            seen.longestIdleS = idle;
            seen.idleFromS = anchorStep * Engine::kStepMs / 1000;
            seen.idleX = anchorX;
            seen.idleY = anchorY;
        }
    }
    game.releaseAll();
    seen.ran = true;
    return seen;
}

inline void PrintTo(const Seen& s, std::ostream* os) {
    *os << "longest idle " << s.longestIdleS << " s (from " << s.idleFromS << " s at " << s.idleX << ", "
        << s.idleY << "), lives taken " << s.livesTaken << ", lost " << s.livesLost << ", no ammunition "
        << s.noAmmoS << " s, crates " << s.cratesTaken;
}

}  // namespace tarvex::test::opponent
