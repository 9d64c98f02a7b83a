// The health box spawner on the first level: one box every 15 s while none is
// out, at one of four points; a fighter that touches it is healed and it goes.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "GameHarness.h"
#include "GameIds.h"
#include "tests/TestNames.h"

namespace tarvex::test {
namespace {

constexpr std::uint64_t kPeriodSteps = 1500;
const std::set<double> kDropX{350, 465, 210, 605};

const char* healthOf(int player) { return player == 1 ? "Health" : "Health2"; }

// A two-player versus match with the fighters parked on the floor, left and
// right, clear of where the boxes fall and land.
class HealthBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        GameHarness::setAttr("1player", false);
        GameHarness::setAttr("Versusmode", true);
        GameHarness::setAttr("Lives", 3);
        game.startMatch(scene::kLevel1Multiplayer);
        game.removeAll(type::kCrate);
        ASSERT_NE(spawner(), nullptr);
        game.placeFighter(1, 100, 408, 1);
        game.placeFighter(2, 700, 408);
    }
    Script* spawner() const { return game.engine().sceneBehaviour("HealthSpawn"); }
    Value spawned() const { return spawner()->getAttribute("_spawned"); }

    // Runs until a box is out and has landed; the box, or nothing after 16 s.
    Actor* nextBox() {
        for (std::uint64_t i = 0; i <= kPeriodSteps && game.live(type::kHealthBox).empty(); ++i) game.step();
        auto boxes = game.live(type::kHealthBox);
        if (boxes.size() != 1) return nullptr;
        game.step(100);
        return boxes[0];
    }
    // Drops the fighter onto the box; true when the box went.
    bool pickUp(int player, Actor* box) {
        Actor* f = game.fighter(player);
        const unsigned life = box->life();
        f->setXY(box->getXExact() - 4, box->getYExact() - 41);
        f->setXVelocity(0);
        f->setYVelocity(0);
        for (int i = 0; i < 30; ++i) {
            game.step();
            if (box->recycled || box->life() != life) return true;
        }
        return false;
    }

    GameHarness game;
};

TEST_F(HealthBoxes, TheFirstBoxFallsAt15sAndNoOtherWhileItIsOut) {
    game.step(static_cast<int>(kPeriodSteps - 1 - game.now()));
    EXPECT_TRUE(game.created(type::kHealthBox).empty()) << "none before 15 s";
    EXPECT_EQ(spawned(), Value(false));
    game.step();
    auto boxes = game.created(type::kHealthBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].step, kPeriodSteps);
    EXPECT_TRUE(kDropX.count(Actor::roundPixel(boxes[0].x))) << "x " << boxes[0].x;
    EXPECT_NEAR(boxes[0].y, 50, 1);
    EXPECT_EQ(boxes[0].layer, game.engine().sceneDef()->middleLayer);
    EXPECT_EQ(spawner()->getAttribute("_box"), Value(boxes[0].actor));
    EXPECT_EQ(spawned(), Value(true));

    game.step(static_cast<int>(3 * kPeriodSteps + 100 - game.now()));  // past the ticks at 30 s and 45 s
    EXPECT_EQ(game.created(type::kHealthBox).size(), 1u);
    EXPECT_EQ(game.live(type::kHealthBox).size(), 1u) << "the box waits where it landed";
}

struct PickupCase {
    const char* name;
    int player;
    Value health;
    double after;
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class Pickup : public HealthBoxes, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickup, HealsFiveBelow15ElseFillsUpAndTheBoxGoes) {
    const PickupCase& c = GetParam();
    Actor* box = nextBox();
    ASSERT_NE(box, nullptr);
    GameHarness::setAttr(healthOf(c.player), c.health);
    GameHarness::setAttr(healthOf(3 - c.player), 12);
    ASSERT_TRUE(pickUp(c.player, box)) << "the touched box goes";
    EXPECT_EQ(GameHarness::attr(healthOf(c.player)), Value(c.after));
    EXPECT_EQ(GameHarness::attr(healthOf(3 - c.player)), Value(12)) << "the other player's health";
    EXPECT_TRUE(game.live(type::kHealthBox).empty());
    EXPECT_EQ(spawned(), Value(false));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, Pickup,
    ::testing::Values(PickupCase{"P1_10", 1, 10, 15}, PickupCase{"P1_14_5", 1, 14.5, 19.5},
                      PickupCase{"P1_15", 1, 15, 20}, PickupCase{"P1_17_5", 1, 17.5, 20}, PickupCase{"P1_20", 1, 20, 20},
                      PickupCase{"P1_missing", 1, Value(), 20}, PickupCase{"P1_text", 1, "5", 20},
                      PickupCase{"P2_10", 2, 10, 15}, PickupCase{"P2_14_5", 2, 14.5, 19.5},
                      PickupCase{"P2_15", 2, 15, 20}, PickupCase{"P2_missing", 2, Value(), 20}),
    testnames::ByName());

// After a pickup the next tick of the 15 s period drops the next box; over a few
// boxes each of the four points comes up.
TEST_F(HealthBoxes, AfterAPickupTheNextTickDropsAgainAtOneOfTheFourPoints) {
    std::set<double> seen;
    std::uint64_t pickedAt = 0;
    for (int n = 0; n < 16 && seen.size() < kDropX.size(); ++n) {
        SCOPED_TRACE("box " + std::to_string(n));
        Actor* box = nextBox();
        ASSERT_NE(box, nullptr);
        auto made = game.created(type::kHealthBox, pickedAt);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].step, (pickedAt / kPeriodSteps + 1) * kPeriodSteps) << "the first tick after the pickup";
        seen.insert(Actor::roundPixel(made[0].x));
        ASSERT_TRUE(pickUp(1 + n % 2, box));
        pickedAt = game.now();
        GameHarness::setAttr("Health", 20);
        GameHarness::setAttr("Health2", 20);
        game.placeFighter(1 + n % 2, n % 2 ? 700 : 100, 408, 1);
    }
    EXPECT_EQ(seen, kDropX);
}

// Both fighters touch the box in the same step: one box, one pickup.
TEST_F(HealthBoxes, TouchedByBothFightersInOneStepItHealsOnce) {
    Actor* box = nextBox();
    ASSERT_NE(box, nullptr);
    GameHarness::setAttr("Health", 10);
    GameHarness::setAttr("Health2", 10);
    // Each fighter's body (x + 2 to x + 30) overlaps the box by a pixel, one from
    // each side, standing on what the box stands on.
    const double bx = box->getXExact(), feet = box->getYExact() + box->getHeight();
    Actor* p1 = game.fighter(1);
    Actor* p2 = game.fighter(2);
    p1->setXY(bx - 29, feet - 40);
    p2->setXY(bx + 21, feet - 40);
    for (Actor* f : {p1, p2}) {
        f->setXVelocity(0);
        f->setYVelocity(0);
    }
    game.step();
    EXPECT_TRUE(game.live(type::kHealthBox).empty());
    const double h1 = GameHarness::attr("Health").asNumber(), h2 = GameHarness::attr("Health2").asNumber();
    EXPECT_TRUE((h1 == 15 && h2 == 10) || (h1 == 10 && h2 == 15)) << "Health " << h1 << ", Health2 " << h2;
    EXPECT_EQ(spawned(), Value(false));
}

}  // namespace
}  // namespace tarvex::test
