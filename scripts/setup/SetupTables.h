#pragma once
// The tables the match setup screens share: the ten fighter choices with their
// actor types, and the five levels with their names and their scene in each kind
// of match. The pictures of the selection screens show a choice by an animation
// named after its number ("1" to "10", "1" to "5").

#include <string>

namespace scripts::setup {

struct FighterChoice {
    int player1Fighter;  // actor type of the fighter when player 1 plays it
    int player2Fighter;  // ... when player 2 plays it
    int portrait;        // actor type of its portrait
};

constexpr int kFighterCount = 10;
// By fighter choice 1 to 10.
constexpr FighterChoice kFighterChoices[kFighterCount] = {
    {136, 10, 52},   {0, 134, 40},    {138, 140, 142}, {144, 146, 148}, {154, 166, 178},
    {156, 168, 182}, {158, 170, 184}, {160, 172, 186}, {162, 174, 180}, {164, 176, 188},
};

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
    {"Waterfall", 0, 24, 23}, {"Tomb", 2, 29, 25}, {"Future", 4, 30, 26}, {"Pyramid", 5, 27, 31}, {"Castle", 6, 32, 28},
};

// The number 1..count whose decimal text is `name`, or 0 when there is none.
inline int numberNamed(const std::string& name, int count) {
    for (int n = 1; n <= count; ++n)
        if (name == std::to_string(n)) return n;
    return 0;
}

}  // namespace scripts::setup
