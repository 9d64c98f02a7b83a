// Bullets, effects, decals, grenades and the explosion, in a two-player match on
// the first level.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "LevelGame.h"

namespace tarvex::test::levels {
namespace {

// Plays short scenes in a real match and checks what the projectiles, effects and decals leave
// behind. The `Arena` fixture starts the match and places both fighters; a test then creates
// actors directly or presses a control, advances the game in steps of 10 ms, and reads the
// harness's record of created actors, the pictures on layer 1 or the health attributes. Timing is
// checked on both sides of a limit: one step before it nothing has happened, on the next step it
// has. Actors come from pools, so a pointer alone does not prove that the same life is still
// running.
constexpr double kFloorY = 408;  // a fighter's y standing on the floor of the first level

// Player 1 on the floor at the left, player 2 far to the right; no crates.
class Arena : public ::testing::Test {
protected:
    // The mode is set before the match starts, so the scene starts with it in place. A failed
    // ASSERT here makes the test framework skip the test body, so the tests can use both fighters
    // without checking them again.
    void SetUp() override {
        setMode(kTwoPlayerVersus);
        game.startMatch(scene::kLevel1Multiplayer);
        game.removeAll(type::kCrate);
        ASSERT_NE(game.fighter(1), nullptr);
        ASSERT_NE(game.fighter(2), nullptr);
        game.placeFighter(1, 100, kFloorY, 1);
        game.placeFighter(2, 700, kFloorY);
    }
    Actor* create(int typeId, double x, double y) {
        return Script::createRecycledActor(Script::getActorType(typeId), x, y, Script::FRONT);
    }
    // Steps until the actor is gone; the number of steps, or -1 after `limit`.
    int stepsUntilGone(Actor* a, int limit) {
        // A recycled actor can be taken from its pool again within the same step. It would then
        // look alive, but its life number would have changed, so both are compared.
        unsigned life = a->life();
        // Counting starts at 1, so the step in which the actor vanishes is included: a 100 ms
        // effect returns 10. Zero is never returned, and a result above 0 means that it did
        // vanish.
        for (int i = 1; i <= limit; ++i) {
            game.step();
            if (a->recycled || a->life() != life) return i;
        }
        return -1;
    }
    // This is a reference to the layer's own list, so each call shows its present state. Tests
    // compare with a count taken earlier, since the list need not start empty.
    const std::vector<Layer::Picture>& decals() { return game.engine().layerById(1)->decals; }

    GameHarness game;
};

// --- bullets ----------------------------------------------------------------------------

struct BulletCase {
    const char* name;
    int type;
    double x, y, vx, vy;
};

// The test framework finds this function by the argument's type and prints the case's name in its
// messages, in place of the raw bytes of the struct.
void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.name; }

class BulletOnTile : public Arena, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletOnTile, BurstsIntoASparkAndIsGoneInTheSameStep) {
    const BulletCase& c = GetParam();
    Actor* bullet = create(c.type, c.x, c.y);
    ASSERT_NE(bullet, nullptr);
    bullet->setXVelocity(c.vx);
    bullet->setYVelocity(c.vy);
    // Taken before the first step, so the query below leaves out anything created earlier.
    const std::uint64_t since = game.now();
    // The limit of 40 steps is below the 50 after which a pellet vanishes by itself, so a pellet
    // that is gone within it has met the tile and not run out of time.
    ASSERT_GT(stepsUntilGone(bullet, 40), 0) << "the bullet reaches the tile";
    // `stepsUntilGone` returns right after the step in which the bullet went, so this is the step
    // of the impact.
    const std::uint64_t hit = game.now();

    auto sparks = game.created(type::kBulletSpark, since);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0].step, hit);
    // The recycled bullet still holds its last position. The spark's corner lies 6 to the left of
    // it and 6 above.
    EXPECT_DOUBLE_EQ(sparks[0].x, bullet->getX() - 6);
    EXPECT_DOUBLE_EQ(sparks[0].y, bullet->getY() - 6);
    EXPECT_EQ(sparks[0].layer, layerIdOf(game, Script::FRONT));

    Actor* spark = sparks[0].actor;
    // The spark was created in the step that just ended, so nine more make 90 ms and the tenth
    // completes its 100 ms.
    game.step(9);
    EXPECT_FALSE(spark->recycled) << "a spark shows for 100 ms";
    game.step();
    EXPECT_TRUE(spark->recycled);
}

// Player 1's bullets fly right into the ledge at the right (x 672-832, y 256-288),
// player 2's fall onto the floor (y 448).
INSTANTIATE_TEST_SUITE_P(
    AllBulletTypes, BulletOnTile,
    ::testing::Values(BulletCase{"pistol_P1", type::kPistolBulletP1, 580, 265, 40, 0},
                      BulletCase{"pellet_P1", type::kShotgunPelletP1, 580, 265, 40, 0},
                      BulletCase{"rifle_P1", type::kRifleBulletP1, 580, 265, 40, 0},
                      BulletCase{"machine_gun_P1", type::kMachineGunBulletP1, 580, 265, 40, 0},
                      BulletCase{"pistol_P2", type::kPistolBulletP2, 300, 420, 0, 20},
                      BulletCase{"pellet_P2", type::kShotgunPelletP2, 300, 420, 0, 20},
                      BulletCase{"rifle_P2", type::kRifleBulletP2, 300, 420, 0, 20},
                      BulletCase{"machine_gun_P2", type::kMachineGunBulletP2, 300, 420, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arena, AShotgunBlastSparksWhereAPelletHitsTheFloorAndTheOthersVanishAfter500ms) {
    // The weapon is set directly on the gun's script, with no crate involved, and a step passes
    // before the shot.
    GameHarness::setValue(game.gun(1), "WeaponPosition1", "_Weapon", 1);
    game.step();
    const std::uint64_t since = game.now();
    game.press("L");
    // The key is held for exactly one step, so the three pellets belong to one shot.
    game.step();
    game.release("L");
    auto pellets = game.created(type::kShotgunPelletP1, since);
    ASSERT_EQ(pellets.size(), 3u) << "one shot of three pellets";
    const std::uint64_t fired = pellets[0].step;

    game.step(49);
    auto sparks = game.created(type::kBulletSpark, since);
    ASSERT_EQ(sparks.size(), 1u) << "only the pellet aimed down meets a tile";
    int flying = 0;
    // This counts the pellets still in flight. One of the three met the floor, so two remain.
    for (const auto& p : pellets) flying += p.actor->recycled ? 0 : 1;
    EXPECT_EQ(flying, 2);
    // Confirms that the pellets were created in the single step of the key press. Were that not
    // so, the next step would not be their fiftieth and the check on 500 ms would mean nothing.
    ASSERT_EQ(game.now(), fired + 49);
    game.step();
    for (const auto& p : pellets) EXPECT_TRUE(p.actor->recycled) << "500 ms after the shot";
    EXPECT_EQ(game.created(type::kBulletSpark, since).size(), 1u) << "running out makes no spark";
}

// Only tiles make sparks. The bullet is made before the monster, so it sees the
// contact first, before the monster's own scripts can remove it.
TEST_F(Arena, ABulletThatTouchesAnActorMakesNoSpark) {
    Actor* bullet = create(type::kPistolBulletP1, 380, 110);
    bullet->setXVelocity(40);
    Actor* monster = create(type::kSlowMonster, 400, 100);
    ASSERT_NE(monster, nullptr);
    // Both actors exist before this mark, so only what the 20 steps create is searched.
    const std::uint64_t since = game.now();
    game.step(20);
    EXPECT_TRUE(game.created(type::kBulletSpark, since).empty());
}

TEST_F(Arena, PelletsThatHitNothingVanishAfter500msAndOtherBulletsFlyOn) {
    struct Row {
        int type;
        bool shortRange;
    };
    for (Row r : {Row{type::kShotgunPelletP1, true}, Row{type::kShotgunPelletP2, true},
                  Row{type::kPistolBulletP1, false}, Row{type::kMachineGunBulletP2, false}}) {
        // Adds the bullet type to any failure message; the rows share the same lines, so the line
        // number alone would not tell them apart.
        SCOPED_TRACE("bullet type " + std::to_string(r.type));
        Actor* b = create(r.type, 400, 120);  // open air, slow: it meets nothing in a second
        b->setXVelocity(1);
        game.step(49);
        EXPECT_FALSE(b->recycled);
        // The fiftieth step completes 500 ms. Pellets must be gone exactly now, while the other
        // bullets must still be there.
        game.step();
        EXPECT_EQ(b->recycled, r.shortRange);
        // Clears away the bullets that are still flying, so that the next row starts at the same
        // place without them.
        Script::recycleActor(b);
    }
}

// --- effects ------------------------------------------------------------------------------

struct EffectCase {
    const char* name;
    int type;
    // In milliseconds. The test divides it by 10 to get steps, so it should be a multiple of 10:
    // 250 becomes 25 steps.
    int lifetimeMs;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class TimedEffect : public Arena, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(TimedEffect, ShowsForItsLifetimeThenGoesBackToItsPool) {
    Actor* effect = create(GetParam().type, 400, 100);
    ASSERT_NE(effect, nullptr);
    // The limit of 400 steps is 4 seconds, twice the longest lifetime in the table, so an effect
    // that never ends shows up as -1.
    EXPECT_EQ(stepsUntilGone(effect, 400), GetParam().lifetimeMs / 10);
    // Taken from the pool again, it lives its whole lifetime anew.
    Actor* again = create(GetParam().type, 400, 100);
    EXPECT_EQ(again, effect) << "the pool gives the same actor back";
    // A timer or counter left over from the first life would end this one early, and the count
    // would come out too small.
    EXPECT_EQ(stepsUntilGone(again, 400), GetParam().lifetimeMs / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, TimedEffect,
    ::testing::Values(EffectCase{"BulletSpark", type::kBulletSpark, 100},
                      EffectCase{"MuzzleFlash", type::kMuzzleFlash, 100},
                      EffectCase{"JumpPuff", type::kJumpPuff, 250},
                      EffectCase{"OutOfAmmoPopup", type::kOutOfAmmoPopup, 1000},
                      EffectCase{"WeaponPopup0", type::kWeaponPopup0, 2000},
                      EffectCase{"WeaponPopup1", type::kWeaponPopup1, 2000},
                      EffectCase{"WeaponPopup2", type::kWeaponPopup2, 2000},
                      EffectCase{"WeaponPopup3", type::kWeaponPopup3, 2000},
                      EffectCase{"Explosion", type::kExplosion, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// --- decals --------------------------------------------------------------------------------

struct DecalCase {
    const char* name;
    int type;
    int width, height;  // of its picture
    // The name of the attribute in which the actor's own script keeps its picture.
    const char* imageAttribute;
};

void PrintTo(const DecalCase& c, std::ostream* os) { *os << c.name; }

class Decal : public Arena, public ::testing::WithParamInterface<DecalCase> {};

TEST_P(Decal, AfterASecondBecomesAnUnrotatedPictureOnLayer1WhereItLies) {
    const DecalCase& c = GetParam();
    const size_t before = decals().size();
    std::vector<Actor*> actors;
    for (int i = 0; i < 3; ++i) {
        // Three actors at x 250, 290 and 330 end in the same step. Their pictures must be added in
        // the order of creation, because the loop below pairs them by index.
        Actor* a = create(c.type, 250 + 40 * i, 300);
        ASSERT_NE(a, nullptr);
        // Spin and drift make the test stricter: the picture must show the unturned image, and it
        // must lie where the actor has got to, not where it was created.
        a->setAngularVelocity(8);
        a->setXVelocity(3);
        actors.push_back(a);
    }
    // No step has passed yet, so the script must have taken its picture while the actor was being
    // created.
    ASSERT_TRUE(Value(actors[0]->getEventScript()->getAttribute(c.imageAttribute)).asImage())
        << "the picture is taken at once";
    game.step(99);
    EXPECT_EQ(decals().size(), before);
    std::vector<std::pair<double, double>> resting;
    // Read before the hundredth step, because that step recycles the actors. Each picture must
    // match the position its actor had as the step began.
    for (Actor* a : actors) resting.emplace_back(a->getX(), a->getY());
    game.step();
    ASSERT_EQ(decals().size(), before + 3);
    for (size_t i = 0; i < actors.size(); ++i) {
        SCOPED_TRACE("decal " + std::to_string(i));
        // Pictures already on the layer come first, so the new ones start at index `before`.
        const Layer::Picture& p = decals()[before + i];
        EXPECT_TRUE(actors[i]->recycled);
        EXPECT_DOUBLE_EQ(p.x, resting[i].first);
        EXPECT_DOUBLE_EQ(p.y, resting[i].second);
        ASSERT_NE(p.image.image, nullptr);
        // Width and height are those of the plain image, such as 16 by 20 for the grave; a picture
        // turned with the actor could have other bounds.
        EXPECT_EQ(p.image.width, c.width);
        EXPECT_EQ(p.image.height, c.height);
        EXPECT_EQ(p.image.x, 0) << "the first frame, as created";
    }
    game.run(3000);
    EXPECT_EQ(decals().size(), before + 3) << "the pictures stay";
}

TEST_P(Decal, RemovedBeforeItsSecondLeavesNoPicture) {
    const size_t before = decals().size();
    Actor* a = create(GetParam().type, 300, 300);
    // Half the second passes before the actor is removed. The 100 steps afterwards carry the game
    // past the moment at which the picture would have been added, so a timer that outlived its
    // actor would be noticed.
    game.step(50);
    Script::recycleActor(a);
    game.step(100);
    EXPECT_EQ(decals().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Decals, Decal,
                         ::testing::Values(DecalCase{"Grave", type::kGrave, 16, 20, "_graveimage"},
                                           DecalCase{"ShellCasing", type::kShellCasing, 4, 2, "_bulletimage"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arena, AShotLeavesACasingAndADeathAGraveAsPictures) {
    const size_t before = decals().size();
    std::uint64_t since = game.now();
    game.press("L");
    game.step();
    game.release("L");
    ASSERT_EQ(game.created(type::kShellCasing, since).size(), 1u);
    game.run(1000);
    EXPECT_EQ(decals().size(), before + 1);

    // The mark is moved forward, so that the search for the grave covers only what follows the
    // shot.
    since = game.now();
    // Writing the attribute is enough to kill the fighter: the next step sees a health of 0 and
    // creates the grave.
    GameHarness::setAttr("Health2", 0);
    game.step();
    ASSERT_EQ(game.created(type::kGrave, since).size(), 1u);
    game.run(1000);
    // The casing's picture is still counted, so the grave's makes two.
    EXPECT_EQ(decals().size(), before + 2);
}

// --- grenades and the explosion -------------------------------------------------------------

struct GrenadeCase {
    const char* name;
    int player;
    const char* control;
    int grenade;
    // The animation tells whose grenade it was: "1" for player 1, "2" for player 2.
    const char* explosionAnimation;
};

void PrintTo(const GrenadeCase& c, std::ostream* os) { *os << c.name; }

class Grenade : public Arena, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(Grenade, ExplodesWhereItLies1500msAfterTheThrow) {
    const GrenadeCase& c = GetParam();
    const std::uint64_t since = game.now();
    game.press(c.control);
    game.step();
    game.release(c.control);
    auto thrown = game.created(c.grenade, since);
    ASSERT_EQ(thrown.size(), 1u);
    Actor* g = thrown[0].actor;

    // The grenade was created in the step of the key press, so 149 more steps bring it to 1490 ms,
    // one short of its fuse.
    game.step(149);
    ASSERT_FALSE(g->recycled);
    EXPECT_TRUE(game.created(type::kExplosion, since).empty());
    // The centre is read before the last step, because that step recycles the grenade.
    const double cx = g->getXCenter(), cy = g->getYCenter();
    game.step();
    EXPECT_TRUE(g->recycled);
    auto blasts = game.created(type::kExplosion, since);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].step, thrown[0].step + 150);
    // The blast's position is its corner, 32 to the left of its centre and 32 above, so both
    // centres coincide. A small tolerance is allowed for rounding.
    EXPECT_NEAR(blasts[0].x, cx - 32, 1e-3);
    EXPECT_NEAR(blasts[0].y, cy - 32, 1e-3);
    EXPECT_EQ(blasts[0].animation, c.explosionAnimation);
    EXPECT_EQ(blasts[0].layer, layerIdOf(game, Script::FRONT));
    EXPECT_DOUBLE_EQ(game.engine().shake().intensity, 0.01);
    EXPECT_GT(game.engine().shake().stepsLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, Grenade,
                         ::testing::Values(GrenadeCase{"P1", 1, "O", type::kGrenadeP1, "1"},
                                           GrenadeCase{"P2", 2, "C", type::kGrenadeP2, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arena, AGrenadeRemovedBeforeItsFuseEndsNeverExplodes) {
    Actor* g = create(type::kGrenadeP1, 400, 300);
    const std::uint64_t since = game.now();
    // 100 of the fuse's 150 steps pass before the removal, and 100 more after it, so the game runs
    // 50 steps beyond the point where it would have gone off.
    game.step(100);
    Script::recycleActor(g);
    game.step(100);
    EXPECT_TRUE(game.created(type::kExplosion, since).empty());
}

struct BlastCase {
    const char* name;
    double p1x, p2x;
    int explosions;
    double health1, health2;  // before
    // Each blast takes 10: two of them bring 30 down to 10, and a health of 5 becomes -5, as the
    // value is not held at zero.
    double after1, after2;
};

void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }

class Blast : public Arena, public ::testing::WithParamInterface<BlastCase> {};

// A blast centred at (326, 428) reaches a fighter standing at x 280 or 340.
TEST_P(Blast, TakesTenHealthOnceFromEachFighterItTouches) {
    const BlastCase& c = GetParam();
    game.placeFighter(1, c.p1x, kFloorY, 1);
    game.placeFighter(2, c.p2x, kFloorY, 1);
    GameHarness::setAttr("Health", c.health1);
    GameHarness::setAttr("Health2", c.health2);
    // Sounds played before this test's explosions are in the same list, so counting starts behind
    // them.
    const size_t plays = game.plays().size();
    for (int i = 0; i < c.explosions; ++i) ASSERT_NE(create(type::kExplosion, 294, 396), nullptr);
    int sounds = 0;
    // No step has run since the explosions were created, so their sounds must start at creation.
    for (size_t i = plays; i < game.plays().size(); ++i)
        if (game.plays()[i].sound == 68 && game.plays()[i].channel == 2) ++sounds;
    EXPECT_EQ(sounds, c.explosions) << "each explosion sounds on the grenade channel";

    game.step();
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), c.after1);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health2").asNumber(), c.after2);
    // Only the "below_zero" row leaves here. Once a fighter dies, other scripts may change the
    // health, so the longer check would not be about the blast any more.
    if (c.after1 <= 0 || c.after2 <= 0) return;  // a death is the fighter's business
    // An explosion lives for 20 steps, so 30 more cover the rest of its life and some time after
    // it. A fighter that stays inside it must not lose another 10.
    game.step(30);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), c.after1) << "once, however long it lasts";
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health2").asNumber(), c.after2);
}

INSTANTIATE_TEST_SUITE_P(Explosions, Blast,
                         ::testing::Values(BlastCase{"both_in_range", 280, 340, 1, 20, 20, 10, 10},
                                           BlastCase{"only_player1", 280, 700, 1, 20, 20, 10, 20},
                                           BlastCase{"only_player2", 100, 340, 1, 20, 20, 20, 10},
                                           BlastCase{"two_blasts", 280, 340, 2, 30, 30, 10, 10},
                                           BlastCase{"below_zero", 280, 700, 1, 5, 20, -5, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arena, AGrenadeBetweenBothFightersHurtsBothItsThrowerIncluded) {
    game.placeFighter(1, 280, kFloorY, 1);
    game.placeFighter(2, 340, kFloorY);
    // The grenade is created in place and not thrown, so its fuse counts from here. It belongs to
    // player 2, who stands in reach as well and loses the same 10 as player 1.
    create(type::kGrenadeP2, 321, 438);  // on the floor, touching neither fighter
    game.step(149);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), 20);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health2").asNumber(), 20);
    game.step();
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), 10);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health2").asNumber(), 10);
    // The blast is still running at first and both fighters stay in it, yet neither is hurt a
    // second time.
    game.step(30);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), 10);
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health2").asNumber(), 10);
}

TEST_F(Arena, ASwitchedOffExplosionHurtsNobodyButStillEnds) {
    game.placeFighter(1, 280, kFloorY, 1);
    Actor* blast = create(type::kExplosion, 294, 396);
    // Only the script is switched off. The explosion still goes after 20 steps, its usual 200 ms,
    // so its end does not depend on that script being enabled.
    blast->getEventScript()->setEnabled(false);
    EXPECT_EQ(stepsUntilGone(blast, 40), 20);
    // At x 280 the fighter is within reach, where an active blast would have left 10.
    EXPECT_DOUBLE_EQ(GameHarness::attr("Health").asNumber(), 20);
}

}  // namespace
}  // namespace tarvex::test::levels
