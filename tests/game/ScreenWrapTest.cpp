// Screen wrap on the first level: a fighter or a monster leaving by the left or
// right edge comes in at the other. The data's margins are 16 pixels across and
// none to speak of up and down; the screen is 832 pixels wide.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "GameIds.h"
#include "VersusMatch.h"
#include "tests/TestNames.h"

namespace tarvex::test {
namespace {

constexpr double kOnFloorY = 408;

struct MarginCase {
    const char* name;
    int who;  // 1 or 2: that player's fighter; 0: a slow monster
    double x;
    double after;  // x at the end of the next step
    double slack;  // how far it may move in the step after (a monster may walk)
};
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class WrapMargins : public VersusMatch, public ::testing::WithParamInterface<MarginCase> {
protected:
    Actor* subject(const MarginCase& c) {
        if (c.who) return game.fighter(c.who);
        return Script::createRecycledActor(Script::getActorType(type::kSlowMonster), c.x, kOnFloorY + 8,
                                           Script::FRONT);
    }
};

// A 32-pixel-wide actor on the floor, at rest or (a monster) walking on: less than
// 16 pixels of it left on screen (x below -16), or its left edge past 816, and it
// moves across; exactly at the margin it stays, and it never moves back in the
// next step.
TEST_P(WrapMargins, StrictAtTheMarginAndNoWayBack) {
    const MarginCase& c = GetParam();
    Actor* a = subject(c);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getWidth(), 32);
    a->setXY(c.x, c.who ? kOnFloorY : kOnFloorY + 8);
    if (c.who) {
        a->setXVelocity(0);
    } else {
        // A monster walks on: out by the left edge walking left, by the right edge
        // walking right (stopped, it would turn back).
        const bool right = c.x > 0;
        a->getEventScript()->setAttribute("_right", right);
        a->setXVelocity(right ? 5 : -5);
    }
    game.step();
    EXPECT_NEAR(a->getXExact(), c.after, 1e-3);
    game.step();
    EXPECT_NEAR(a->getXExact(), c.after, c.slack) << "no way back";
    EXPECT_TRUE(a->isAlive());
}

INSTANTIATE_TEST_SUITE_P(
    BothEdges, WrapMargins,
    ::testing::Values(MarginCase{"P1_right_edge_at_15_wraps", 1, -17, 816, 1e-3},
                      MarginCase{"P1_right_edge_at_16_stays", 1, -16, -16, 1e-3},
                      MarginCase{"P1_right_edge_at_15_5_wraps", 1, -16.5, 816, 1e-3},
                      MarginCase{"P1_left_edge_at_817_wraps", 1, 817, -16, 1e-3},
                      MarginCase{"P1_left_edge_at_816_stays", 1, 816, 816, 1e-3},
                      MarginCase{"P1_left_edge_at_816_5_wraps", 1, 816.5, -16, 1e-3},
                      MarginCase{"P2_right_edge_at_15_wraps", 2, -17, 816, 1e-3},
                      MarginCase{"P2_left_edge_at_817_wraps", 2, 817, -16, 1e-3},
                      MarginCase{"P2_left_edge_at_816_stays", 2, 816, 816, 1e-3},
                      MarginCase{"monster_off_the_left_wraps", 0, -30, 816, 5},
                      MarginCase{"monster_off_the_right_wraps", 0, 830, -16, 5}),
    testnames::ByName());

// Up and down the data's margin keeps the wrap off: a fighter far above the screen
// stays where it is, and it is not removed for being far away.
TEST_F(VersusMatch, AFighterFarAboveTheScreenIsNeitherWrappedNorRemoved) {
    Actor* f = p1();
    f->setXY(400, -1200);
    f->setYVelocity(0);
    game.step();
    EXPECT_NEAR(f->getYExact(), -1200, 1);
    EXPECT_NEAR(f->getXExact(), 400, 1e-3);
    game.step(100);
    EXPECT_TRUE(f->isAlive());
    EXPECT_LT(f->getYExact() + f->getHeight(), -576) << "still more than a screen above";
}

struct WalkOffCase {
    const char* name;
    int player;
    double x;
    const char* control;
    double speed;
};
void PrintTo(const WalkOffCase& c, std::ostream* os) { *os << c.name; }

class WalkOff : public VersusMatch, public ::testing::WithParamInterface<WalkOffCase> {};

// Three seconds of walking toward one edge: the fighter crosses once, comes in at
// the other edge and walks on along the floor.
TEST_P(WalkOff, ComesBackInAtTheOtherSideAndWalksOn) {
    const WalkOffCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    game.placeFighter(c.player, c.x, kOnFloorY, 30);
    game.press(c.control);
    int crossings = 0;
    double last = f->getXExact();
    for (int i = 0; i < 300; ++i) {
        game.step();
        const double x = f->getXExact();
        if (std::abs(x - last) > 400) {
            ++crossings;
            EXPECT_NEAR(x, c.speed < 0 ? 816 : -16, 1) << "comes in at the other edge";
        } else {
            EXPECT_GE((x - last) * (c.speed < 0 ? -1 : 1), -1e-6) << "never turns back";
        }
        last = x;
    }
    ASSERT_TRUE(f->isAlive());
    EXPECT_EQ(crossings, 1);
    EXPECT_DOUBLE_EQ(f->getXVelocity(), c.speed) << "still walking";
    EXPECT_NEAR(f->getY(), kOnFloorY, 1) << "on the floor";
    EXPECT_GT(f->getXExact(), 0);
    EXPECT_LT(f->getXExact(), 800);
}

// The gun goes across with its fighter. The position publisher runs after the
// wrap, so the position it publishes in the step of the wrap is already the new
// one; the gun holders run before the fighters' behaviours in a step (the guns
// are scene actors, made before the fighters), so they place the gun by it in
// the next step: one step behind, never two.
TEST_P(WalkOff, TheGunCrossesOneStepAfterItsFighter) {
    const WalkOffCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    game.placeFighter(c.player, c.x, kOnFloorY, 30);
    game.press(c.control);
    int wraps = 0;
    double last = f->getXExact();
    for (int i = 0; i < 300 && wraps == 0; ++i) {
        game.step();
        const double x = f->getXExact();
        if (std::abs(x - last) > 400) ++wraps;
        last = x;
    }
    ASSERT_EQ(wraps, 1);
    EXPECT_DOUBLE_EQ(GameHarness::attr(c.player == 1 ? "Player X" : "Player 2 X").asNumber(), f->getX())
        << "the published position is the wrapped one";
    game.step();
    Actor* gun = game.gun(c.player);
    ASSERT_NE(gun, nullptr);
    EXPECT_LT(std::abs(gun->getXExact() - f->getXExact()), 64)
        << "gun at " << gun->getXExact() << ", fighter at " << f->getXExact();
}

INSTANTIATE_TEST_SUITE_P(BothEdges, WalkOff,
                         ::testing::Values(WalkOffCase{"P1_off_the_left", 1, 100, "left", -30},
                                           WalkOffCase{"P2_off_the_right", 2, 700, "D", 30}),
                         testnames::ByName());

}  // namespace
}  // namespace tarvex::test
