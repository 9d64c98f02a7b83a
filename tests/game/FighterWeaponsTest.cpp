// The fighters' four weapons, their ammunition and the out-of-ammunition popup,
// and grenade throws, on a real versus level.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "VersusMatch.h"

namespace tarvex::test {
namespace {

// Each row drives one run of the Weapons test. The length of xVelocity also fixes how many bullets
// a shot must make: three for weapon 1, one for the others. cooldownSteps counts engine steps, and
// cost is what a whole shot takes from the ammunition, not each bullet.
struct WeaponCase {
    const char* name;
    int player;
    int weapon;
    int bulletType;
    int sound;
    int cooldownSteps;
    int cost;
    std::vector<double> xVelocity;  // per bullet of one shot
    std::vector<double> yVelocity;  // empty: a random whole number from -8 to 8
};
// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// one as WeaponCase; failures then show the row's name instead of its raw bytes.
void PrintTo(const WeaponCase& c, std::ostream* os) { *os << c.name; }

// A versus match whose players can be given a weapon.
class ArmedMatch : public VersusMatch {
protected:
    // Sets the weapon on the gun actor, not on the fighter, then spends one step so the gun can
    // take it up. Tests that count steps therefore read game.now() after calling this.
    void arm(int player, int weapon) {
        GameHarness::setValue(game.gun(player), player == 1 ? "WeaponPosition1" : "WeaponPosition2", "_Weapon",
                              weapon);
        game.step();
    }
    static const char* fire(int player) { return player == 1 ? "L" : "F"; }
    static const char* ammo(int player) { return player == 1 ? "Ammo" : "Ammo2"; }
};

class Weapons : public ArmedMatch, public ::testing::WithParamInterface<WeaponCase> {};

// Fires exactly three shots with one long press, then compares what was recorded after `since`:
// bullets, ammunition, sounds, flashes and casings.
TEST_P(Weapons, FireTheirBulletsSoundAndCostOncePerCooldown) {
    const WeaponCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    const int shots = c.player == 1 ? channel::kPlayer1Shots : channel::kPlayer2Shots;
    arm(c.player, c.weapon);
    // The animation number depends on the side as well as the weapon: weapon 1 is "5" for player 1
    // and "1" for player 2. The test stops here on a mismatch, because a gun holding another
    // weapon would make the later checks meaningless.
    ASSERT_EQ(game.gun(c.player)->getAnimation(), std::to_string(c.player == 1 ? c.weapon + 4 : c.weapon));

    // Hold the fire control through three cooldowns.
    const std::uint64_t since = game.now();
    const size_t playsBefore = game.plays().size();
    std::map<std::uint64_t, std::pair<double, double>> muzzle;  // step -> where the bullets start
    game.press(fire(c.player));
    // The first shot goes off in the first step, so three shots need two cooldowns plus one step.
    // With a cooldown of 15 the control is held for 31 steps, and the shots fall in steps since +
    // 1, since + 16 and since + 31.
    for (int i = 0; i < 2 * c.cooldownSteps + 1; ++i) {
        game.step();
        // Kept for every step, because each bullet is compared with where the fighter stood at the
        // end of the step in which that bullet appeared.
        muzzle[game.now()] = {f->getXCenter(), f->getY() + 12};
    }
    game.release(fire(c.player));
    // Runs through the step in which a fourth shot would have come, since + 46 for a cooldown of
    // 15, so the bullet count also shows that letting go stops the fire.
    game.step(c.cooldownSteps);

    auto bullets = game.created(c.bulletType, since);
    const size_t perShot = c.xVelocity.size();
    // Must hold before the loops below, which index the list as shot * perShot + k without any
    // other bounds check.
    ASSERT_EQ(bullets.size(), 3 * perShot);
    for (size_t shot = 0; shot < 3; ++shot) {
        for (size_t k = 0; k < perShot; ++k) {
            // Relies on the log's order: oldest step first and, within a step, the engine's actor
            // order, which has to match the order of the row's velocities (6, 0, -6 for the
            // spread).
            const Created& b = bullets[shot * perShot + k];
            SCOPED_TRACE("shot " + std::to_string(shot) + " bullet " + std::to_string(k));
            EXPECT_EQ(b.step, since + 1 + shot * c.cooldownSteps);
            EXPECT_DOUBLE_EQ(b.x, muzzle[b.step].first);
            EXPECT_DOUBLE_EQ(b.y, muzzle[b.step].second);
            EXPECT_EQ(b.layer, game.engine().sceneDef()->middleLayer);
            EXPECT_DOUBLE_EQ(b.vx, c.xVelocity[k]);
            if (c.yVelocity.empty()) {
                EXPECT_GE(b.vy, -8);
                EXPECT_LE(b.vy, 8);
                // The cast drops any fraction, so a velocity such as 3.5 fails here although it
                // lies within the range.
                EXPECT_EQ(b.vy, static_cast<int>(b.vy));
            } else {
                EXPECT_DOUBLE_EQ(b.vy, c.yVelocity[k]);
            }
        }
    }
    // A match starts with 30, so weapon 1 leaves 30 - 3 * 3 = 21 and the weapons that cost 1 leave
    // 27.
    EXPECT_DOUBLE_EQ(GameHarness::attr(ammo(c.player)).asNumber(), 30 - 3 * c.cost);
    EXPECT_DOUBLE_EQ(GameHarness::attr(ammo(3 - c.player)).asNumber(), 30) << "the other player's ammunition";

    int shotSounds = 0;
    // The list of plays covers the harness's whole life, so only entries added since the press are
    // looked at, and of those only the ones on this player's shot channel.
    for (size_t i = playsBefore; i < game.plays().size(); ++i) {
        const auto& p = game.plays()[i];
        if (p.channel != shots) continue;
        EXPECT_EQ(p.sound, c.sound);
        ++shotSounds;
    }
    EXPECT_EQ(shotSounds, 3);

    const char* flashAnimation = c.player == 1 ? "right" : "left";
    auto flashes = game.created(type::kMuzzleFlash, since);
    // One flash and one casing belong to a shot, not to a bullet: weapon 1 makes nine pellets here
    // but still three of each.
    ASSERT_EQ(flashes.size(), 3u);
    for (const auto& fl : flashes) EXPECT_EQ(fl.animation, flashAnimation);
    EXPECT_EQ(game.created(type::kShellCasing, since).size(), 3u);
}

// Player 1 faces right, player 2 left.
INSTANTIATE_TEST_SUITE_P(
    FourWeaponsBothPlayers, Weapons,
    ::testing::Values(
        WeaponCase{"P1_weapon0", 1, 0, type::kPistolBulletP1, sound::kWeapon0, 15, 1, {40}, {0}},
        WeaponCase{"P1_weapon1", 1, 1, type::kShotgunPelletP1, sound::kWeapon1, 75, 3, {40, 40, 40}, {6, 0, -6}},
        WeaponCase{"P1_weapon2", 1, 2, type::kRifleBulletP1, sound::kWeapon2, 35, 1, {40}, {0}},
        WeaponCase{"P1_weapon3", 1, 3, type::kMachineGunBulletP1, sound::kWeapon3, 20, 1, {40}, {}},
        WeaponCase{"P2_weapon0", 2, 0, type::kPistolBulletP2, sound::kWeapon0, 15, 1, {-40}, {0}},
        WeaponCase{"P2_weapon1", 2, 1, type::kShotgunPelletP2, sound::kWeapon1, 75, 3, {-30, -30, -30}, {6, 0, -6}},
        WeaponCase{"P2_weapon2", 2, 2, type::kRifleBulletP2, sound::kWeapon2, 35, 1, {-40}, {0}},
        WeaponCase{"P2_weapon3", 2, 3, type::kMachineGunBulletP2, sound::kWeapon3, 20, 1, {-40}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three pellets cost three bullets, but the count stops at empty, and an empty
// count shows the popup in the next step.
struct SpreadCase {
    // `before` is the ammunition set just ahead of the shot and `after` what must be left: 4 gives
    // 1, while 2 would give -1 and must end at 0.
    const char* name;
    int player;
    double before, after;
};
void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class SpreadShotAmmunition : public ArmedMatch, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadShotAmmunition, NeverGoesBelowZero) {
    const SpreadCase& r = GetParam();
    arm(r.player, 1);
    const int pelletType = r.player == 1 ? type::kShotgunPelletP1 : type::kShotgunPelletP2;
    GameHarness::setAttr(ammo(r.player), r.before);
    const std::uint64_t since = game.now();
    game.press(fire(r.player));
    game.step();
    // Holds even with one bullet left: ammunition short of the full cost lowers what is paid, not
    // the number of pellets.
    EXPECT_EQ(game.created(pelletType, since).size(), 3u) << "the shot goes off whole";
    EXPECT_DOUBLE_EQ(GameHarness::attr(ammo(r.player)).asNumber(), r.after);
    // The popup follows the emptied count by a step, so it is looked for only after this second
    // one.
    game.step();
    EXPECT_EQ(game.created(type::kOutOfAmmoPopup, since).size(), r.after > 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(LastBullets, SpreadShotAmmunition,
                         ::testing::Values(SpreadCase{"P1_one_left", 1, 1, 0}, SpreadCase{"P1_two_left", 1, 2, 0},
                                           SpreadCase{"P1_three_left", 1, 3, 0}, SpreadCase{"P1_four_left", 1, 4, 1},
                                           SpreadCase{"P2_two_left", 2, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// All popup counts below use the same `since`, so they are running totals: 1 after the first
// emptying, still 1 after 200 steps of holding fire, and 2 after the crate and the second
// emptying.
TEST_F(ArmedMatch, OutOfAmmunitionShowsThePopupOnceUntilACrate) {
    Actor* f = p1();
    std::uint64_t since = game.now();
    GameHarness::setAttr("Ammo", 0);
    game.step();
    auto popups = game.created(type::kOutOfAmmoPopup, since);
    ASSERT_EQ(popups.size(), 1u) << "shown without any control pressed";
    EXPECT_DOUBLE_EQ(popups[0].x, f->getX() + 2);
    EXPECT_DOUBLE_EQ(popups[0].y, f->getY() - 13);
    EXPECT_EQ(popups[0].layer, game.engine().sceneDef()->middleLayer);

    game.press("L");
    game.step(200);
    game.release("L");
    EXPECT_EQ(game.created(type::kOutOfAmmoPopup, since).size(), 1u);
    EXPECT_TRUE(game.created(type::kPistolBulletP1, since).empty()) << "nothing to fire";
    EXPECT_DOUBLE_EQ(GameHarness::attr("Ammo").asNumber(), 0);

    // A crate re-arms it; running out again shows it once more. The crate goes in
    // the step it is touched, as the level takes a touched crate.
    Actor* crate = Script::createRecycledActor(Script::getActorType(type::kCrate), f->getX() + 4, f->getY() - 30,
                                               Script::FRONT);
    // Actors are reused, so the pointer alone can't tell whether this crate is still there; a
    // changed life number means the object now serves as another actor. The loop gives up after 40
    // steps.
    const unsigned crateLife = crate->life();
    for (int i = 0; i < 40 && !crate->recycled && crate->life() == crateLife; ++i) {
        game.step();
        if (game.created(type::kOutOfAmmoPopup, since).size() > 1) break;
    }
    // No crate may remain, or touching it could refill the ammunition that the next line empties.
    game.removeAll(type::kCrate);
    GameHarness::setAttr("Ammo", 0);
    game.step(100);
    EXPECT_EQ(game.created(type::kOutOfAmmoPopup, since).size(), 2u);
}

// A fighter in a scene without guns, or whose bullet type is empty, keeps playing.
TEST(WeaponsWithoutGun, FireNothingAndKeepGoing) {
    GameHarness game;
    game.startMatch(scene::kSingle1);  // it has no guns
    game.step(100);
    Actor* f = game.fighter(1);
    ASSERT_NE(f, nullptr);
    const std::uint64_t since = game.now();
    game.press("L");
    game.step();
    // Checked after a single step, before the other 49 steps of holding fire go by.
    EXPECT_GT(game.engine().shake().stepsLeft, 0) << "the shot shakes the screen";
    game.step(49);
    game.release("L");
    // Fifty steps of holding fire cost nothing here, unlike the empty bullet type in the next
    // test, where the gun exists and the ammunition still goes down.
    EXPECT_DOUBLE_EQ(GameHarness::attr("Ammo").asNumber(), 30);
    EXPECT_TRUE(game.created(type::kMuzzleFlash, since).empty());
    game.press("O");
    game.step();
    EXPECT_EQ(game.created(type::kGrenadeP1, since).size(), 1u) << "grenades need no gun";
}

TEST_F(ArmedMatch, AnEmptyBulletTypeStillCostsAndCoolsDown) {
    arm(1, 0);
    GameHarness::setValue(p1(), "Control", "_Bullet", Value());
    const std::uint64_t since = game.now();
    game.press("L");
    // Weapon 0 cools down in 15 steps, so 16 steps hold two shots, at since + 1 and since + 16.
    // That gives two flashes and 30 - 2 = 28 bullets left.
    game.step(16);
    game.release("L");
    EXPECT_TRUE(game.created(type::kPistolBulletP1, since).empty());
    EXPECT_EQ(game.created(type::kMuzzleFlash, since).size(), 2u);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Ammo").asNumber(), 28);
}

// `control` is the key control that throws and `grenades` the game attribute that counts what that
// player has left.
struct ThrowCase {
    const char* name;
    int player;
    const char* control;
    int grenadeType;
    const char* grenades;
    bool facingRight;
};
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class Grenades : public VersusMatch, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(Grenades, OneThrowPerPressAtMostEvery500ms) {
    const ThrowCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    const std::uint64_t since = game.now();
    const size_t playsBefore = game.plays().size();
    // Read before the throw, so the position checks below also need the fighter to be standing
    // still.
    const double cx = f->getXCenter(), y = f->getY();
    game.press(c.control);
    game.step();
    const std::uint64_t throwStep = game.now();
    auto thrown = game.created(c.grenadeType, since);
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_DOUBLE_EQ(thrown[0].x, cx);
    EXPECT_DOUBLE_EQ(thrown[0].y, y + 12);
    EXPECT_DOUBLE_EQ(GameHarness::attr(c.grenades).asNumber(), 2);
    // Guards the back() calls below, which need a non-empty list, and makes sure the last entry is
    // a new sound.
    ASSERT_GT(game.plays().size(), playsBefore);
    EXPECT_EQ(game.plays().back().sound, sound::kWeapon0);
    EXPECT_EQ(game.plays().back().channel, channel::kGrenades);
    game.step();
    Actor* g = thrown[0].actor;
    // Read from the live actor one step later; the Created record keeps only the velocity from the
    // end of the step in which the grenade was first seen.
    EXPECT_LT(g->getYVelocity(), 0) << "thrown upwards";
    if (c.facingRight) EXPECT_GT(g->getXVelocity(), 0);
    else EXPECT_LT(g->getXVelocity(), 0);

    game.step(30);  // held: no second throw
    game.release(c.control);
    // Waits are worked out from throwStep, so the steps already spent don't matter: now is
    // throwStep + 31, this runs 13 steps, and the press acts in step throwStep + 45, which is 450
    // ms at 10 ms a step.
    game.step(static_cast<int>(throwStep + 44 - game.now()));
    game.press(c.control);
    game.step();  // 450 ms after the throw
    game.release(c.control);
    EXPECT_EQ(game.created(c.grenadeType, since).size(), 1u);
    game.step(static_cast<int>(throwStep + 59 - game.now()));
    game.press(c.control);
    game.step();  // 600 ms after
    game.release(c.control);
    EXPECT_EQ(game.created(c.grenadeType, since).size(), 2u);

    GameHarness::setAttr(c.grenades, 0);
    // Outlasts the 500 ms limit, so only the empty count can be what stops this throw.
    game.step(60);
    game.press(c.control);
    game.step();
    EXPECT_EQ(game.created(c.grenadeType, since).size(), 2u) << "none without grenades";
    EXPECT_DOUBLE_EQ(GameHarness::attr(c.grenades).asNumber(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, Grenades,
                         ::testing::Values(ThrowCase{"P1", 1, "O", type::kGrenadeP1, "GAmmo", true},
                                           ThrowCase{"P2", 2, "C", type::kGrenadeP2, "GAmmo2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex::test
