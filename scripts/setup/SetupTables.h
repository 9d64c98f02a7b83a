#pragma once
// The tables the match setup screens share: the ten fighter choices with their
// actor types, where the match start puts the fighters and their portraits, and
// the five levels with their names and their scene in each kind of match. The
// pictures of the selection screens show a choice by an animation named after its
// number ("1" to "10", "1" to "5").

#include <string>

#include "scripts/registry/ArenaPoints.h"
#include "scripts/registry/GameIds.h"

namespace scripts::setup {

struct FighterChoice {
    int player1Fighter;  // actor type of the fighter when player 1 plays it
    int player2Fighter;  // ... when player 2 plays it
    int portrait;        // actor type of its portrait
};

constexpr int kFighterCount = 10;
// By fighter choice 1 to 10.
constexpr FighterChoice kFighterChoices[kFighterCount] = {
    {ids::type::kFighter1P1, ids::type::kFighter1P2, ids::type::kPortrait1},
    {ids::type::kFighter2P1, ids::type::kFighter2P2, ids::type::kPortrait2},
    {ids::type::kFighter3P1, ids::type::kFighter3P2, ids::type::kPortrait3},
    {ids::type::kFighter4P1, ids::type::kFighter4P2, ids::type::kPortrait4},
    {ids::type::kFighter5P1, ids::type::kFighter5P2, ids::type::kPortrait5},
    {ids::type::kFighter6P1, ids::type::kFighter6P2, ids::type::kPortrait6},
    {ids::type::kFighter7P1, ids::type::kFighter7P2, ids::type::kPortrait7},
    {ids::type::kFighter8P1, ids::type::kFighter8P2, ids::type::kPortrait8},
    {ids::type::kFighter9P1, ids::type::kFighter9P2, ids::type::kPortrait9},
    {ids::type::kFighter10P1, ids::type::kFighter10P2, ids::type::kPortrait10},
};

// Where the match start queues each player's fighter and portrait for the level
// scene, on its front layer. The fighters' spawns are the arena tables'
// (ArenaPoints.h).
using Spot = arena::Point;
struct PlayerSpawn {
    Spot fighter;
    Spot portrait;  // in the HUD band at the top
};
// By player 1 and 2.
constexpr PlayerSpawn kPlayerSpawns[2] = {{arena::kFighterSpawnP1, {0, 0}}, {arena::kFighterSpawnP2, {788, 0}}};
// Fighter choice 2 starts further right than the others when player 2 plays it.
constexpr Spot kPlayer2Choice2Spawn = arena::kFighterSpawnP2Choice2;
// When player 1 plays endless alone, this portrait (fighter choice 1's) stands in
// player 2's portrait place.
constexpr int kSoloPortrait = ids::type::kPortrait1;

// Where `player` (1 or 2) starts with fighter choice `choice`.
constexpr Spot fighterSpawn(int player, int choice) {
    if (player == 2 && choice == 2) return kPlayer2Choice2Spawn;
    return kPlayerSpawns[player == 2 ? 1 : 0].fighter;
}
constexpr Spot portraitSpot(int player) { return kPlayerSpawns[player == 2 ? 1 : 0].portrait; }

// The three kinds of match that have a set of level scenes of their own; both
// endless modes play the endless set.
enum class LevelSet { VersusComputer, TwoPlayerVersus, Endless };

struct Level {
    const char* name;
    int versusComputerScene;
    int twoPlayerVersusScene;
    int endlessScene;

    constexpr int scene(LevelSet set) const {
        return set == LevelSet::VersusComputer    ? versusComputerScene
               : set == LevelSet::TwoPlayerVersus ? twoPlayerVersusScene
                                                  : endlessScene;
    }
};

constexpr int kLevelCount = 5;
// By level 1 to 5.
constexpr Level kLevels[kLevelCount] = {
    {"Waterfall", ids::scene::kLevel1Single, ids::scene::kLevel1Multiplayer, ids::scene::kLevel1Endless},
    {"Tomb", ids::scene::kLevel2Single, ids::scene::kLevel2Multiplayer, ids::scene::kLevel2Endless},
    {"Future", ids::scene::kLevel3Single, ids::scene::kLevel3Multiplayer, ids::scene::kLevel3Endless},
    {"Pyramid", ids::scene::kLevel4Single, ids::scene::kLevel4Multiplayer, ids::scene::kLevel4Endless},
    {"Castle", ids::scene::kLevel5Single, ids::scene::kLevel5Multiplayer, ids::scene::kLevel5Endless},
};

// The number 1..count whose decimal text is `name`, or 0 when there is none.
inline int numberNamed(const std::string& name, int count) {
    for (int n = 1; n <= count; ++n)
        if (name == std::to_string(n)) return n;
    return 0;
}

}  // namespace scripts::setup
