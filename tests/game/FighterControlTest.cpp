// The fighter controller on a real versus level: walking and facing, jumping,
// the other player's bullets, and death.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "VersusMatch.h"

namespace tarvex::test {
namespace {

// One row of the walking table: what is held, what the fighter does meanwhile, and what stays
// after letting go. The sign of xVelocity gives the direction, so -30 is a walk to the left at the
// same speed as 30 to the right.
struct WalkCase {
    const char* name;
    int player;
    // Pressed in this order and all held together; an empty list checks the fighter standing
    // still.
    std::vector<std::string> held;
    double xVelocity;
    bool facingRight;
    const char* animation;  // while held
    const char* idle;       // after letting go
    const char* gunAnimation;
    double gunDx;  // gun x less the published fighter x
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct, so it has to stay in the same namespace as WalkCase.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the table parameter to an existing fixture, so the same match setup
// serves both TEST_F and TEST_P.
class Walking : public VersusMatch, public ::testing::WithParamInterface<WalkCase> {};

// Checks each row twice, while the keys are held and again after they are let go. The gun is
// looked at only in the second state, so its side has to follow the facing that was kept, not a
// key that is down.
TEST_P(Walking, SetsSpeedFacingAnimationAndGun) {
    const WalkCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    for (const auto& key : c.held) game.press(key);
    game.step(5);
    EXPECT_DOUBLE_EQ(f->getXVelocity(), c.xVelocity);
    EXPECT_EQ(control(f, "_FacingRight"), Value(c.facingRight));
    EXPECT_EQ(f->getAnimation(), c.animation);

    game.releaseAll();
    game.step(3);
    EXPECT_DOUBLE_EQ(f->getXVelocity(), 0);
    EXPECT_EQ(control(f, "_FacingRight"), Value(c.facingRight)) << "facing is kept after letting go";
    EXPECT_EQ(f->getAnimation(), c.idle);

    // The gun is an actor of its own, so it is fetched separately and checked for null before its
    // position is read.
    Actor* gun = game.gun(c.player);
    ASSERT_NE(gun, nullptr);
    const char* xName = c.player == 1 ? "Player X" : "Player 2 X";
    const char* yName = c.player == 1 ? "Player Y" : "Player 2 y";
    EXPECT_EQ(gun->getAnimation(), c.gunAnimation);
    // The expected place comes from the position attributes the game publishes, not from the
    // actor. With "Player 2 X" at 100, P2_right expects the gun at 122 and P2_left at 79. The
    // offsets differ between the players and between the sides, so they can't be mirrored.
    EXPECT_DOUBLE_EQ(gun->getXExact(), GameHarness::attr(xName).asNumber() + c.gunDx);
    EXPECT_DOUBLE_EQ(gun->getYExact(), GameHarness::attr(yName).asNumber() + (c.player == 1 ? 16 : 17));
}

// The last argument names each instance after its row, so names must be unique and hold only
// letters, digits and underscores. A failure then reads like
// BothPlayers/Walking.SetsSpeedFacingAnimationAndGun/P2_left.
INSTANTIATE_TEST_SUITE_P(
    BothPlayers, Walking,
    ::testing::Values(WalkCase{"P1_none", 1, {}, 0, true, "IdleR", "IdleR", "4", 20},
                      WalkCase{"P1_right", 1, {"right"}, 30, true, "WalkR", "IdleR", "4", 20},
                      WalkCase{"P1_left", 1, {"left"}, -30, false, "WalkL", "IdleL", "0", -21},
                      WalkCase{"P1_both_left_wins", 1, {"right", "left"}, -30, false, "WalkL", "IdleL", "0", -21},
                      WalkCase{"P2_none", 2, {}, 0, false, "IdleL", "IdleL", "0", -21},
                      WalkCase{"P2_right", 2, {"D"}, 30, true, "WalkR", "IdleR", "4", 22},
                      WalkCase{"P2_left", 2, {"A"}, -30, false, "WalkL", "IdleL", "0", -21},
                      WalkCase{"P2_both_left_wins", 2, {"D", "A"}, -30, false, "WalkL", "IdleL", "0", -21}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys and pad buttons held while a level starts neither walk the fighter nor
// fire its gun: the controller lets go of its move and fire controls when it
// starts, and they act again from their next press.
struct HeldCase {
    const char* name;
    int player;
    bool pad;
    const char* right;  // the keys; the pad buttons are 5 and 14
    const char* fire;
    bool menuFire = false;  // button 14 was Enter, as on the menus, when it went down
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldThroughALevelStart : public VersusMatch, public ::testing::WithParamInterface<HeldCase> {
protected:
    // Presses or releases walk right and fire together, on the keyboard or the pad as the case
    // says. Pads count from 0, so player 1 is pad 0. The pad branch never reads the key names.
    void hold(bool down) {
        const HeldCase& c = GetParam();
        if (c.pad) {
            Input::padButton(c.player - 1, 5, down);
            Input::padButton(c.player - 1, 14, down);
        } else if (down) {
            game.press(c.right);
            game.press(c.fire);
        } else {
            game.release(c.right);
            game.release(c.fire);
        }
    }
    const char* ammo() const { return GetParam().player == 1 ? "Ammo" : "Ammo2"; }
};

// Runs in three parts: the controls work while held, the level starts again with them still down
// and nothing happens, then a release and a new press bring both back. The first part matters,
// since without it a control that never worked would pass the middle one.
TEST_P(HeldThroughALevelStart, WalkAndFireOnlyAfterTheirNextPress) {
    const int player = GetParam().player;
    Input::enableJoystick();
    // The mapping key is the pad number, a comma and a space, then the button, so "0, 14" for
    // player 1.
    const std::string fireButton = std::to_string(player - 1) + ", 14";
    // Must come before hold(true), so that the button goes down as Enter and not as the fire
    // control.
    if (GetParam().menuFire) Input::mapJoystickButton(fireButton, Value("Enter"));
    hold(true);
    game.step(5);
    ASSERT_DOUBLE_EQ(game.fighter(player)->getXVelocity(), 30) << "held, they walk";
    // With the button mapped to Enter no shot is expected here, so the test checks that Enter is
    // down instead of looking for spent ammo.
    if (GetParam().menuFire) ASSERT_TRUE(Input::isDown("Enter"));
    else ASSERT_LT(GameHarness::attr(ammo()).asNumber(), 30) << "and fire";

    // The same level again, as a match start switches to it, with the keys still held.
    const int level = game.engine().currentSceneId();
    // The line-up is queued before the switch, and the step that follows carries the switch out.
    launch::queueMatch(game.engine(), launch::LineUp{1, 1});
    Script::switchScene(level);
    game.step();
    ASSERT_EQ(game.engine().currentSceneId(), level);
    // The fighter is fetched anew, because the level start replaces the actors and an older
    // pointer must not be used.
    Actor* f = game.fighter(player);
    ASSERT_NE(f, nullptr);
    // A full 30 shows that the level start has reset the ammo, so the later check for 30 can only
    // fail through a shot fired after it.
    ASSERT_DOUBLE_EQ(GameHarness::attr(ammo()).asNumber(), 30);
    // Checked after every one of the 50 steps, 500 ms in all, so that even a short walk is caught
    // and reported with its step.
    for (int i = 0; i < 50; ++i) {
        game.step();
        ASSERT_DOUBLE_EQ(f->getXVelocity(), 0) << "step " << i;
    }
    EXPECT_DOUBLE_EQ(GameHarness::attr(ammo()).asNumber(), 30) << "no shot";

    hold(false);
    // One step with everything up lets the game see the release; without it the next hold would
    // not count as a new press.
    game.step();
    hold(true);
    game.step(5);
    // In the menu case this also needs button 14 to be back on the fire control after the level
    // start, or the ammo would stay at 30.
    EXPECT_DOUBLE_EQ(f->getXVelocity(), 30) << "pressed again, they walk";
    EXPECT_LT(GameHarness::attr(ammo()).asNumber(), 30) << "and fire";
}

INSTANTIATE_TEST_SUITE_P(KeysAndPads, HeldThroughALevelStart,
                         ::testing::Values(HeldCase{"P1_keys", 1, false, "right", "L"},
                                           HeldCase{"P2_keys", 2, false, "D", "F"},
                                           HeldCase{"P1_pad", 1, true, "", ""},
                                           HeldCase{"P2_pad", 2, true, "", ""},
                                           HeldCase{"P1_pad_fire_held_from_the_menu", 1, true, "", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersusMatch, GamepadButtonsAreMappedOntoTheFightersControls) {
    struct Row {
        int button;
        const char* p1;
        const char* p2;
    };
    // Control names are compared exactly as spelled, capitals included: "Down" but "up". Button 3
    // gives Escape on both pads, while the other buttons give each player a separate key.
    const Row rows[] = {{4, "up", "W"}, {5, "right", "D"}, {6, "Down", "S"}, {7, "left", "A"},
                        {14, "L", "F"}, {13, "O", "C"}, {3, "Escape", "Escape"}};
    for (const Row& r : rows) {
        EXPECT_EQ(Input::mappedControl(0, r.button), r.p1) << "pad 0 button " << r.button;
        EXPECT_EQ(Input::mappedControl(1, r.button), r.p2) << "pad 1 button " << r.button;
    }
}

// A step is 10 ms, so 400 ms are 40 steps. Jumps are counted by the puffs created since the start,
// which makes a refused press visible as an unchanged count.
TEST_F(VersusMatch, OneJumpPerPressAndNoneWithin400ms) {
    Actor* f = p1();
    const double x = f->getX(), y = f->getY();
    // Taken before the press, so that the puff of the first jump falls inside the counted span.
    std::uint64_t since = game.now();
    game.press("up");
    game.step();
    const std::uint64_t jumpStep = game.now();
    auto puffs = game.created(type::kJumpPuff, since);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_DOUBLE_EQ(puffs[0].x, x);
    EXPECT_DOUBLE_EQ(puffs[0].y, y + 26);
    EXPECT_EQ(puffs[0].layer, game.engine().sceneDef()->middleLayer);
    game.step();
    EXPECT_LT(f->getYVelocity(), 0) << "the impulse sends the fighter up";
    game.step(10);
    EXPECT_EQ(f->getAnimation(), "JumpR") << "off the ground 75 ms after the jump";

    game.step(10);  // holding the control is not a new press
    EXPECT_EQ(game.created(type::kJumpPuff, since).size(), 1u);
    game.release("up");

    // Back on the floor well within 400 ms: a new press does nothing yet.
    game.placeFighter(1, x, y, 10);
    ASSERT_EQ(control(f, "_OnGround"), Value(true));
    // Waits until step 34 after the jump, so the press acts in step 35. The difference is unsigned
    // and would wrap if that moment had passed: 21 steps are used above, which leaves 13 for
    // placing the fighter.
    game.step(static_cast<int>(jumpStep + 34 - game.now()));
    game.press("up");
    game.step();  // 350 ms after the jump
    EXPECT_EQ(game.created(type::kJumpPuff, since).size(), 1u);
    // The control has to be let go again, or the press at step 39 would only be a hold and could
    // not start the jump expected in step 40.
    game.release("up");
    game.step(static_cast<int>(jumpStep + 39 - game.now()));
    game.press("up");
    game.step();  // 400 ms after the jump
    EXPECT_EQ(game.created(type::kJumpPuff, since).size(), 2u);
}

// The other player's four bullet types and what each takes off.
struct BulletCase {
    const char* name;
    int player;  // the one hit
    int bulletType;
    double damage;
};
void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.name; }

// A versus match in which the tests fire the other player's bullets at a fighter.
class UnderFire : public VersusMatch {
protected:
    // A bullet coming at the fighter from its right.
    Actor* shootAt(Actor* f, int bulletType) {
        // Starts 40 to the right of the fighter and 12 below its y, and then flies left at 40, so
        // it needs some steps to arrive. Callers wait for the hit instead of counting on a fixed
        // step.
        Actor* b = Script::createRecycledActor(Script::getActorType(bulletType), f->getX() + 40, f->getY() + 12,
                                               Script::MIDDLE);
        b->setXVelocity(-40);
        return b;
    }
    // Steps until the health changes or `steps` have passed; the step count taken.
    int stepUntilHealthChanges(const char* name, int steps) {
        Value before = GameHarness::attr(name);
        for (int i = 1; i <= steps; ++i) {
            game.step();
            if (GameHarness::attr(name) != before) return i;
        }
        return -1;
    }
};

class EnemyBullets : public UnderFire, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(EnemyBullets, HurtOncePer1000msWithAKnockUp) {
    const BulletCase& c = GetParam();
    Actor* f = game.fighter(c.player);
    const char* health = c.player == 1 ? "Health" : "Health2";
    const char* otherHealth = c.player == 1 ? "Health2" : "Health";

    Actor* first = shootAt(f, c.bulletType);
    // Actors are recycled, so the same object may already serve as another actor when it is
    // checked. A changed life number then tells that this bullet is gone even though recycled is
    // false again.
    unsigned firstLife = first->life();
    ASSERT_GT(stepUntilHealthChanges(health, 40), 0);
    const std::uint64_t hitStep = game.now();
    EXPECT_DOUBLE_EQ(GameHarness::attr(health).asNumber(), 20 - c.damage);
    // Negative is upwards, as for a jump.
    EXPECT_DOUBLE_EQ(f->getYVelocity(), -20);
    EXPECT_TRUE(first->recycled || first->life() != firstLife) << "the bullet is removed";
    EXPECT_DOUBLE_EQ(GameHarness::attr(otherHealth).asNumber(), 20);

    // Within 1000 ms the next bullet only disappears.
    game.step(30);
    Actor* second = shootAt(f, c.bulletType);
    unsigned secondLife = second->life();
    // Expecting -1 makes the helper run all 30 steps, which also gives the bullet time to arrive.
    // This ends 60 steps after the hit, leaving 40 until the fighter can be hurt again.
    EXPECT_EQ(stepUntilHealthChanges(health, 30), -1);
    EXPECT_TRUE(second->recycled || second->life() != secondLife) << "a harmless bullet is still removed";
    EXPECT_DOUBLE_EQ(GameHarness::attr(health).asNumber(), 20 - c.damage);

    // 1000 ms after the hit the fighter can be hurt again.
    game.step(static_cast<int>(hitStep + 100 - game.now()));
    shootAt(f, c.bulletType);
    ASSERT_GT(stepUntilHealthChanges(health, 40), 0);
    // Two hits count out of three bullets: for the pistol 20 - 2 * 1.5 = 17, where a counted
    // second bullet would give 15.5.
    EXPECT_DOUBLE_EQ(GameHarness::attr(health).asNumber(), 20 - 2 * c.damage);
}

INSTANTIATE_TEST_SUITE_P(FourTypesEach, EnemyBullets,
                         ::testing::Values(BulletCase{"P1_by_pistol", 1, type::kPistolBulletP2, 1.5},
                                           BulletCase{"P1_by_shotgun", 1, type::kShotgunPelletP2, 0.5},
                                           BulletCase{"P1_by_rifle", 1, type::kRifleBulletP2, 1.25},
                                           BulletCase{"P1_by_machine_gun", 1, type::kMachineGunBulletP2, 1},
                                           BulletCase{"P2_by_pistol", 2, type::kPistolBulletP1, 1.5},
                                           BulletCase{"P2_by_shotgun", 2, type::kShotgunPelletP1, 0.5},
                                           BulletCase{"P2_by_rifle", 2, type::kRifleBulletP1, 1.25},
                                           BulletCase{"P2_by_machine_gun", 2, type::kMachineGunBulletP1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both bullets start at the same spot with the same speed and so arrive together. One pistol hit
// leaves 20 - 1.5 = 18.5; two would leave 17.
TEST_F(UnderFire, TwoInTheSameStepHurtOnce) {
    Actor* f = p1();
    shootAt(f, type::kPistolBulletP2);
    shootAt(f, type::kPistolBulletP2);
    ASSERT_GT(stepUntilHealthChanges("Health", 40), 0);
    // One more step, so that a second hit coming late would show in the health and both removals
    // are done.
    game.step();
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), 18.5);
    EXPECT_TRUE(game.live(type::kPistolBulletP2).empty()) << "both bullets are removed";
}

TEST_F(UnderFire, ADeathLeavesAGraveTakesALifeAndRefills) {
    struct Row {
        int player;
        int bulletType;
        const char* health;
        const char* lives;
        const char* ammo;
        const char* grenades;
    };
    // Both rows run in the same match, so the second starts from what the first left behind. Lives
    // are therefore compared with a value read in each pass, and graves are counted from that
    // pass's own start.
    for (const Row& r : {Row{1, type::kPistolBulletP2, "Health", "Lives", "Ammo", "GAmmo"},
                         Row{2, type::kPistolBulletP1, "Health2", "Lives2", "Ammo2", "GAmmo2"}}) {
        SCOPED_TRACE("player " + std::to_string(r.player));
        Actor* f = game.fighter(r.player);
        // Health must not start at 20 here: the refill comes in the same step as the death, so the
        // helper sees only 1 turn into 20 and would miss a change from 20 to 20.
        GameHarness::setAttr(r.health, 1);
        GameHarness::setAttr(r.ammo, 5);
        GameHarness::setAttr(r.grenades, 1);
        const double livesBefore = GameHarness::attr(r.lives).asNumber();
        // Read before the shot, as the grave is expected where the fighter stood, give or take 1.
        const double x = f->getX(), y = f->getY();
        std::uint64_t since = game.now();

        shootAt(f, r.bulletType);  // 1.5 takes health from 1 to -0.5
        ASSERT_GT(stepUntilHealthChanges(r.health, 40), 0);
        const std::uint64_t deathStep = game.now();
        EXPECT_DOUBLE_EQ(GameHarness::attr(r.health).asNumber(), 20) << "health is full again in the same step";
        EXPECT_DOUBLE_EQ(GameHarness::attr(r.lives).asNumber(), livesBefore - 1);
        EXPECT_DOUBLE_EQ(GameHarness::attr(r.ammo).asNumber(), 30);
        EXPECT_DOUBLE_EQ(GameHarness::attr(r.grenades).asNumber(), 3);
        auto graves = game.created(type::kGrave, since);
        ASSERT_EQ(graves.size(), 1u);
        EXPECT_NEAR(graves[0].x, x + 16, 1);
        EXPECT_NEAR(graves[0].y, y + 12, 1);
        EXPECT_EQ(graves[0].layer, game.engine().sceneDef()->backLayer);
        EXPECT_EQ(game.messages(f, "_customEvent_respawn").size(), 1u);

        // Within 1000 ms of a death no other death counts; then one does.
        game.step(50);
        // Set directly, without a bullet, 50 steps after the death. The health then stays at 0
        // until the 1000 ms are over.
        GameHarness::setAttr(r.health, 0);
        // Stops at step 99 after the death, the last one in which no new death may count; the
        // single step below reaches 100, and the second grave, lost life and respawn message must
        // all come in it.
        game.step(static_cast<int>(deathStep + 99 - game.now()));
        EXPECT_EQ(game.created(type::kGrave, since).size(), 1u);
        EXPECT_DOUBLE_EQ(GameHarness::attr(r.lives).asNumber(), livesBefore - 1);
        game.step();
        EXPECT_EQ(game.created(type::kGrave, since).size(), 2u);
        EXPECT_DOUBLE_EQ(GameHarness::attr(r.lives).asNumber(), livesBefore - 2);
        EXPECT_EQ(game.messages(f, "_customEvent_respawn").size(), 2u);
    }
}

}  // namespace
}  // namespace tarvex::test
