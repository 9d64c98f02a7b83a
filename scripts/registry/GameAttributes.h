#pragma once
// The game attributes: the values every scene shares (assets/data/game.xml lists
// them with their defaults; the saved record overwrites them at the splash). One
// line each below: the name the scripts write, the name in the data, its kind.
// The scripts read and write them by these names (Engine::getGameAttribute and
// setGameAttribute); the data check (tests/datacheck) holds the list against
// game.xml, and tools/datagen/check.py reads this file for the same list.
//
// Each name is a plain string literal, as the scripts wrote them before: the
// std::string the engine's calls take is made in place, and every name here is
// short enough for the string's own buffer, so naming an attribute allocates
// nothing (checked below).

#include <cstddef>
#include <string_view>

namespace scripts::ids::attr {

enum class Kind { Number, Boolean };

// The list, in game.xml's order: constant, name, kind.
#define TARVEX_GAME_ATTRIBUTES(attribute)                                       \
    attribute(kOnePlayer, "1player", Boolean)       /* player 2 is the computer */ \
    attribute(kVersusMode, "Versusmode", Boolean)   /* a versus match, no monsters */ \
    attribute(kPlayer2AI, "player2AI", Number)      /* the computer's temper, 1 to 3 */ \
    attribute(kLives, "Lives", Number)                                          \
    attribute(kLives2, "Lives2", Number)                                        \
    attribute(kHealth, "Health", Number)                                        \
    attribute(kHealth2, "Health2", Number)                                      \
    attribute(kAmmo, "Ammo", Number)                                            \
    attribute(kAmmo2, "Ammo2", Number)                                          \
    attribute(kGAmmo, "GAmmo", Number)              /* grenades */              \
    attribute(kGAmmo2, "GAmmo2", Number)                                        \
    attribute(kHordecount1, "Hordecount1", Number)  /* monsters killed */       \
    attribute(kHordecount2, "Hordecount2", Number)                              \
    attribute(kPlayer1Hit, "player1hit", Boolean)   /* a monster just hit them */ \
    attribute(kPlayer2Hit, "player2hit", Boolean)                               \
    attribute(kPlayerX, "Player X", Number)         /* the fighters' positions */ \
    attribute(kPlayerY, "Player Y", Number)                                     \
    attribute(kGun1X, "gun 1x", Number)                                         \
    attribute(kPlayer2X, "Player 2 X", Number)                                  \
    attribute(kPlayer2Y, "Player 2 y", Number)                                  \
    attribute(kGun2X, "Gun 2x", Number)                                         \
    attribute(kPlayer1Score, "Player1Score", Number)                            \
    attribute(kPlayer2Score, "Player2Score", Number)                            \
    attribute(kVolume, "volume", Number)            /* music, steps of 0 to 10 */ \
    attribute(kSfx, "sfx", Number)                  /* effects, steps of 0 to 10 */

#define TARVEX_GAME_ATTRIBUTE_NAME(constant, name, kind) inline constexpr const char* constant = name;
TARVEX_GAME_ATTRIBUTES(TARVEX_GAME_ATTRIBUTE_NAME)
#undef TARVEX_GAME_ATTRIBUTE_NAME

struct GameAttribute {
    std::string_view name;
    Kind kind;
};

// Every game attribute, in the order of the list.
#define TARVEX_GAME_ATTRIBUTE_ENTRY(constant, name, kind) GameAttribute{constant, Kind::kind},
inline constexpr GameAttribute kAll[] = {TARVEX_GAME_ATTRIBUTES(TARVEX_GAME_ATTRIBUTE_ENTRY)};
#undef TARVEX_GAME_ATTRIBUTE_ENTRY

// libstdc++ keeps up to 15 characters in the string itself.
inline constexpr std::size_t kLongestName = 15;
constexpr bool allNamesFitInPlace() {
    for (const GameAttribute& a : kAll)
        if (a.name.size() > kLongestName) return false;
    return true;
}
static_assert(allNamesFitInPlace(), "a game attribute name would make the engine's calls allocate");

}  // namespace scripts::ids::attr
