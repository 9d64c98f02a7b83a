// The walking monsters on the first level: the first direction, walking at a
// constant speed, turning back when stopped, a new direction after a fall, and a
// dying monster left alone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../game/MonsterArena.h"
#include "LevelGame.h"
#include "tests/TestNames.h"

namespace tarvex::test::levels {
namespace {

using namespace monsters;

struct KindCase {
    const char* name;
    int type;
    double speed;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

const KindCase kKinds[] = {{"slow", type::kSlowMonster, kSlowSpeed}, {"fast", type::kFastMonster, kFastSpeed}};

// A two-player versus match on the first level without fighters, crates, or the
// warp marker that would send the monsters away.
class Walker : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        setMode(kTwoPlayerVersus);
        game.startMatch(scene::kLevel1Multiplayer, 0, 0);
        game.removeAll(type::kCrate);
        game.removeAll(type::kMonsterWarpMarker);
    }
    // The direction it walks, its velocity and its animation agree.
    static void expectWalking(Actor* m, bool right, double speed) {
        EXPECT_EQ(walker(m, "_right").isTrue(), right);
        EXPECT_DOUBLE_EQ(m->getXVelocity(), right ? speed : -speed);
        EXPECT_EQ(m->getAnimation(), right ? "2" : "1");
    }
    // A monster walking on the floor, done with the settling it starts with.
    Actor* onFloor(double x, bool right) {
        Actor* m = makeMonster(GetParam().type, x, kFloorY);
        game.step(12);
        walk(m, right);
        game.step();
        return m;
    }

    GameHarness game;
};

TEST_P(Walker, StartsLeftOrRightAtRandomAtItsSpeed) {
    const KindCase& c = GetParam();
    int right = 0, left = 0;
    for (int i = 0; i < 30; ++i) {
        Actor* m = makeMonster(c.type, 20.0 * i, 100);
        const bool r = walker(m, "_right").isTrue();
        (r ? right : left) += 1;
        expectWalking(m, r, c.speed);
        EXPECT_TRUE(m->isAlwaysSimulated()) << "it walks on off screen";
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
}

TEST_P(Walker, TurnsBackInTheStepItIsStopped) {
    const KindCase& c = GetParam();
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "walking right" : "walking left");
        Actor* m = onFloor(300, right);
        m->setXVelocity(0);  // something stopped it
        game.step();
        expectWalking(m, !right, c.speed);
        game.step(5);
        expectWalking(m, !right, c.speed);
        Script::recycleActor(m);
    }
}

TEST_P(Walker, SlowedButNotStoppedWalksOnAtItsSpeed) {
    const KindCase& c = GetParam();
    Actor* m = onFloor(300, true);
    for (double v : {c.speed / 2, 0.001, -c.speed, -0.001}) {
        SCOPED_TRACE(v);
        m->setXVelocity(v);
        game.step();
        expectWalking(m, true, c.speed);
    }
}

TEST_P(Walker, TakesANewDirectionAtTheFirstTouchAfterFalling100ms) {
    const KindCase& c = GetParam();
    // Lifted 2 pixels: they land within 100 ms and stand on the floor after that.
    std::vector<Actor*> lifted;
    for (int i = 0; i < 16; ++i) lifted.push_back(makeMonster(c.type, 40.0 + 45 * i, kFloorY));
    game.step(12);
    for (Actor* m : lifted) walk(m, true);
    game.step();
    for (Actor* m : lifted) m->setY(kFloorY - 2);
    game.step();
    const std::uint64_t fall = game.now();
    for (Actor* m : lifted) {
        EXPECT_TRUE(walker(m, "_falling").isTrue());
        EXPECT_FALSE(walker(m, "_accepting").isTrue());
    }
    game.step(9);
    for (Actor* m : lifted) {
        EXPECT_NEAR(m->getYExact(), kFloorY, 0.5) << "landed";
        EXPECT_TRUE(walker(m, "_falling").isTrue()) << "touches within 100 ms change nothing";
        expectWalking(m, true, c.speed);
    }
    game.step();
    ASSERT_EQ(game.now(), fall + 10);
    int turned = 0;
    for (Actor* m : lifted) {
        EXPECT_FALSE(walker(m, "_falling").isTrue());
        EXPECT_FALSE(walker(m, "_accepting").isTrue());
        const bool right = walker(m, "_right").isTrue();
        expectWalking(m, right, c.speed);
        if (!right) ++turned;
    }
    EXPECT_GT(turned, 0) << "the new direction is drawn";
    EXPECT_LT(turned, 16);
}

// Walking a minute on a flat floor: always at exactly its speed, never a turn, never
// a fall. The floor runs from edge to edge, and the monster wraps from one edge to
// the other.
TEST_P(Walker, WalksAMinuteOnAFlatFloorAtExactlyItsSpeed) {
    const KindCase& c = GetParam();
    Actor* m = onFloor(40, true);
    int wraps = 0;
    for (int i = 0; i < 6000; ++i) {
        const double before = m->getXExact();
        game.step();
        if (m->getXExact() < before) ++wraps;
        ASSERT_EQ(m->getXVelocity(), c.speed) << "step " << i;
        ASSERT_TRUE(walker(m, "_right").isTrue()) << "step " << i;
        ASSERT_FALSE(walker(m, "_falling").isTrue()) << "step " << i;
        ASSERT_EQ(m->getAnimation(), "2");
    }
    EXPECT_NEAR(m->getYExact(), kFloorY, 0.5) << "still on the floor";
    EXPECT_EQ(wraps, static_cast<int>(c.speed * 10 * 60 / 832)) << "across the screen again and again";
}

// A dying monster shows its body until it goes: neither a stop, nor a landing,
// nor the walk changes it.
TEST_P(Walker, ADyingMonsterKeepsShowingItsBody) {
    const KindCase& c = GetParam();
    Actor* m = makeMonster(c.type, 300, kFloorY - 16);  // in the air, it lands while it dies
    const unsigned life = m->life();
    setController(m, "_hitpoints", 1);
    bulletOn(m, type::kPistolBulletP1);
    game.step(11);
    ASSERT_EQ(m->getAnimation(), "3");
    const size_t pictures = game.engine().hudPictures().size();
    for (int i = 0; i < 40 && !gone(m, life); ++i) {
        if (i == 20) m->setXVelocity(0);
        game.step();
        if (gone(m, life)) break;
        ASSERT_EQ(m->getAnimation(), "3") << "step " << i;
        if (i >= 20) {
            ASSERT_EQ(m->getXVelocity(), 0) << "stopped, it does not turn";
        }
    }
    ASSERT_TRUE(gone(m, life));
    ASSERT_EQ(game.engine().hudPictures().size(), pictures + 1);
    const ActorTypeDef& def = Script::getActorType(c.type)->def();
    std::shared_ptr<Image> body;
    for (const auto& a : game.engine().data().game().sprites.at(def.spriteId).animations)
        if (a.name == "3") body = game.engine().animationImage(def.spriteId, a.id);
    EXPECT_EQ(game.engine().hudPictures().back().image.image, body) << "the picture shows the body";
}

INSTANTIATE_TEST_SUITE_P(SlowAndFast, Walker, ::testing::ValuesIn(kKinds), testnames::ByName());

}  // namespace
}  // namespace tarvex::test::levels
