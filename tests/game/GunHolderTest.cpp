// The gun holders and position publishers on a real versus level: a crate touch
// draws a weapon and shows its name, at most once a second, and the published
// positions are the fighter's rounded corner.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "VersusMatch.h"

namespace tarvex::test {
namespace {

constexpr int kWeaponPopup[4] = {type::kWeaponPopup0, type::kWeaponPopup1, type::kWeaponPopup2,
                                 type::kWeaponPopup3};

struct PickupCase {
    const char* name;
    int player;
    const char* holder;
};
void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class CratePickup : public VersusMatch, public ::testing::WithParamInterface<PickupCase> {
protected:
    // Drops a crate on the fighter's head and lets it land there.
    void dropCrateOn(Actor* f) {
        Script::createRecycledActor(Script::getActorType(type::kCrate), f->getX() + 4, f->getY() - 30, Script::FRONT);
        game.step(25);
        game.removeAll(type::kCrate);  // as the level takes a crate that was touched
    }
    int popupsSince(std::uint64_t since) const {
        int n = 0;
        for (int t : kWeaponPopup) n += static_cast<int>(game.created(t, since).size());
        return n;
    }
};

TEST_P(CratePickup, DrawsAWeaponWithItsPopupAtMostOnceASecond) {
    const PickupCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    Actor* gun = game.gun(c.player);
    const char* otherHolder = c.player == 1 ? "WeaponPosition2" : "WeaponPosition1";
    Actor* otherGun = game.gun(3 - c.player);
    const Value otherWeapon = GameHarness::value(otherGun, otherHolder, "_Weapon");

    std::uint64_t since = game.now();
    dropCrateOn(f);
    ASSERT_EQ(popupsSince(since), 1);
    const int weapon = static_cast<int>(GameHarness::value(gun, c.holder, "_Weapon").asNumber());
    ASSERT_GE(weapon, 0);
    ASSERT_LE(weapon, 3);
    auto popup = game.created(kWeaponPopup[weapon], since);
    ASSERT_EQ(popup.size(), 1u) << "the popup names the weapon drawn";
    const std::uint64_t touchStep = popup[0].step;
    EXPECT_NEAR(popup[0].x, f->getX() + 7, 1);
    EXPECT_NEAR(popup[0].y, f->getY() + 10, 1);
    EXPECT_EQ(popup[0].layer, game.engine().sceneDef()->middleLayer);
    const std::string shown = std::to_string(c.player == 1 ? weapon + 4 : weapon);
    EXPECT_EQ(gun->getAnimation(), shown) << "the gun shows the weapon drawn";
    EXPECT_EQ(GameHarness::value(otherGun, otherHolder, "_Weapon"), otherWeapon);

    // A second crate half a second later draws nothing.
    game.step(static_cast<int>(touchStep + 50 - game.now()));
    since = game.now();
    dropCrateOn(f);
    EXPECT_EQ(popupsSince(since), 0);
    EXPECT_EQ(GameHarness::value(gun, c.holder, "_Weapon"), Value(weapon));

    // One after the second is over draws again.
    game.step(static_cast<int>(touchStep + 100 - game.now()));
    since = game.now();
    dropCrateOn(f);
    EXPECT_EQ(popupsSince(since), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothPlayers, CratePickup,
    ::testing::Values(PickupCase{"P1", 1, "WeaponPosition1"}, PickupCase{"P2", 2, "WeaponPosition2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersusMatch, PublishedPositionsAreTheRoundedCorner) {
    struct Row {
        int player;
        double x;
        double published;
        const char* xName;
        const char* gunName;
    };
    // Positions a physics world holds exactly.
    for (const Row& r : {Row{1, 103.375, 103, "Player X", "gun 1x"}, Row{1, 101.5, 102, "Player X", "gun 1x"},
                         Row{2, 403.375, 403, "Player 2 X", "Gun 2x"}, Row{2, 401.5, 402, "Player 2 X", "Gun 2x"}}) {
        SCOPED_TRACE(r.xName + std::string(" at ") + std::to_string(r.x));
        Actor* f = game.fighter(r.player);
        f->setX(r.x);
        game.step();
        ASSERT_DOUBLE_EQ(f->getXExact(), r.x);
        EXPECT_EQ(GameHarness::attr(r.xName), Value(r.published));
        EXPECT_EQ(GameHarness::attr(r.gunName), Value(r.published - 5));
    }
    EXPECT_EQ(GameHarness::attr("Player Y"), Value(p1()->getY()));
    EXPECT_EQ(GameHarness::attr("Player 2 y"), Value(p2()->getY()));
}

}  // namespace
}  // namespace tarvex::test
