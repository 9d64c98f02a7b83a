#pragma once
// Helpers for the level tests: the match modes as the main menu sets them, the
// scene's own script and layers, and a crate pickup by a fighter.

#include <gtest/gtest.h>

#include <string>

#include "../game/GameHarness.h"
#include "../game/GameIds.h"
#include "tests/support/Scenes.h"

namespace tarvex::test::levels {

// The match modes: "1player" and "Versusmode" as the main menu leaves them.
struct Mode {
    bool onePlayer;
    bool versus;
};
constexpr Mode kVersusComputer{true, true};
constexpr Mode kSoloEndless{true, false};
constexpr Mode kTwoPlayerVersus{false, true};
constexpr Mode kTwoPlayerEndless{false, false};

inline void setMode(Mode m, double lives = 3) {
    GameHarness::setAttr("1player", m.onePlayer);
    GameHarness::setAttr("Versusmode", m.versus);
    GameHarness::setAttr("Lives", lives);
}

// The running scene's own script.
inline Script* sceneScript(GameHarness& game) { return testsupport::sceneScript(game.engine()); }

// The id of the layer that new actors of a layer constant go to.
inline int layerIdOf(GameHarness& game, int layerConstant) {
    const SceneDef* def = game.engine().sceneDef();
    return layerConstant == Script::MIDDLE ? def->middleLayer
           : layerConstant == Script::BACK ? def->backLayer
                                           : def->frontLayer;
}

// Drops a crate onto the player's fighter and runs until a script takes it;
// false when nothing took it within a second.
inline bool pickUpCrate(GameHarness& game, int player) {
    Actor* f = game.fighter(player);
    if (!f) return false;
    Actor* crate =
        Script::createRecycledActor(Script::getActorType(type::kCrate), f->getX() + 4, f->getY() + 8, Script::FRONT);
    if (!crate) return false;
    unsigned life = crate->life();
    for (int i = 0; i < 100; ++i) {
        game.step();
        if (crate->recycled || crate->life() != life) return true;
    }
    return false;
}

}  // namespace tarvex::test::levels
