#pragma once
// A two-player versus match on the first level, with the crates the level
// starts with taken away, player 1 standing on the floor at the left facing
// right and player 2 on the middle platform facing left, out of each other's
// line of fire.

#include <gtest/gtest.h>

#include "GameHarness.h"

namespace tarvex::test {

namespace type {
constexpr int kCrate = 16;
constexpr int kOutOfAmmoPopup = 46;
constexpr int kMuzzleFlash = 93;
constexpr int kGrave = 95;
constexpr int kShellCasing = 99;
constexpr int kJumpPuff = 103;
constexpr int kGrenadeP1 = 105;
constexpr int kGrenadeP2 = 109;
}  // namespace type

class VersusMatch : public ::testing::Test {
protected:
    static constexpr double kFloorY = 408;  // a fighter's y standing on the floor

    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", true);
        GameHarness::setAttr("Lives", 3);
        game.startMatch(ids::kLevel1Multiplayer);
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
