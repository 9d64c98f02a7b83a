#pragma once
// A two-player versus match on the first level, with the crates the level
// starts with taken away, player 1 standing on the floor at the left facing
// right and player 2 on the middle platform facing left, out of each other's
// line of fire.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "GameIds.h"

namespace tarvex::test {

class VersusMatch : public ::testing::Test {
protected:
    static constexpr double kFloorY = 408;  // a fighter's y standing on the floor

    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", true);
        GameHarness::setAttr("Lives", 3);
        game.startMatch(scene::kLevel1Multiplayer);
        game.removeAll(type::kCrate);
        ASSERT_NE(p1(), nullptr);
        ASSERT_NE(p2(), nullptr);
        game.placeFighter(1, 100, kFloorY, 1);
        game.placeFighter(2, 400, 300);
        ASSERT_NEAR(p1()->getY(), kFloorY, 1);
    }

    Actor* p1() const { return game.fighter(1); }
    Actor* p2() const { return game.fighter(2); }
    static Value control(Actor* fighter, const std::string& attribute) {
        return GameHarness::value(fighter, "Control", attribute);
    }

    GameHarness game;
};

}  // namespace tarvex::test
