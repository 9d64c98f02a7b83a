// The contact normal the world reads from a manifold is exactly Box2D's own
// world-manifold normal, for every kind of manifold the shapes can make.

#include "engine/physics/ContactNormal.h"

#include <gtest/gtest.h>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Sweeps shape B around shape A, lets Box2D build a manifold for each placement, and compares the
// normal from contactNormal with the one b2WorldManifold computes from the same manifold and
// transforms. The enum picks which Box2D collide function fills the manifold, and so which
// manifold types can turn up. Placements without contact are skipped, so the counts per type
// checked at the end show that the comparison really ran.
enum class Pair { Boxes, BoxAndCircle, Circles };

struct NormalCase {
    const char* name;
    Pair pair;
};

void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }

class ContactNormalTest : public ::testing::TestWithParam<NormalCase> {};

// Shape B placed on a ring around shape A at many angles and distances, both
// turned: every placement whose manifold has points gives the same normal, bit
// for bit.
TEST_P(ContactNormalTest, IsBox2DsWorldManifoldNormal) {
    b2PolygonShape boxA, boxB;
    boxA.SetAsBox(0.8f, 0.3f, b2Vec2(0.1f, -0.05f), 0.0f);
    boxB.SetAsBox(0.25f, 0.6f);
    b2CircleShape circleA, circleB;
    circleA.m_radius = 0.5f;
    circleB.m_radius = 0.35f;
    circleB.m_p.Set(0.05f, 0.02f);
    int seen[3] = {0, 0, 0};  // manifolds of each type with points
    for (int i = 0; i < 72; ++i) {
        for (float reach : {0.4f, 0.7f, 0.95f, 1.2f}) {
            // 0.0873 rad is about 5 degrees, so 72 steps make one full turn.
            const float around = 0.0873f * static_cast<float>(i);
            b2Transform xa(b2Vec2(3.0f, -2.0f), b2Rot(0.3f * static_cast<float>(i % 5)));
            b2Transform xb(xa.p + reach * b2Vec2(std::cos(around), std::sin(around)), b2Rot(0.7f * around));
            b2Manifold m;
            float ra = 0, rb = 0;
            switch (GetParam().pair) {
            case Pair::Boxes:
                b2CollidePolygons(&m, &boxA, xa, &boxB, xb);
                ra = boxA.m_radius;
                rb = boxB.m_radius;
                break;
            case Pair::BoxAndCircle:
                b2CollidePolygonAndCircle(&m, &boxA, xa, &circleB, xb);
                ra = boxA.m_radius;
                rb = circleB.m_radius;
                break;
            case Pair::Circles:
                b2CollideCircles(&m, &circleA, xa, &circleB, xb);
                ra = circleA.m_radius;
                rb = circleB.m_radius;
                break;
            }
            // Without points Initialize returns early and leaves wm.normal unset, and the
            // manifold's type may be unset too, so this must come before both uses. For the
            // circles, radii 0.5 and 0.35 touch up to 0.85: reaches 0.4 and 0.7 give a point,
            // while 0.95 and 1.2 end here, as B's centre is offset by only about 0.054.
            if (m.pointCount == 0) continue;
            ++seen[m.type];
            b2WorldManifold wm;
            wm.Initialize(&m, xa, ra, xb, rb);
            const b2Vec2 n = tarvex::contactNormal(m, xa, xb);
            // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as
            // different.
            EXPECT_EQ(std::memcmp(&n, &wm.normal, sizeof n), 0)
                << "at " << i << ", " << reach << ": (" << n.x << ", " << n.y << ") against (" << wm.normal.x << ", "
                << wm.normal.y << "), manifold type " << m.type;
        }
    }
    // Two boxes can take their reference face from either shape, and a face on B has its normal
    // flipped to point from A to B, so both types must occur.
    if (GetParam().pair == Pair::Boxes) {
        EXPECT_GT(seen[b2Manifold::e_faceA], 0);
        EXPECT_GT(seen[b2Manifold::e_faceB], 0);
    } else if (GetParam().pair == Pair::BoxAndCircle) {
        // Box2D reports a polygon against a circle as a face of the polygon, here A, even at a
        // corner.
        EXPECT_GT(seen[b2Manifold::e_faceA], 0);
    } else {
        EXPECT_GT(seen[b2Manifold::e_circles], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContactNormalTest,
                         ::testing::Values(NormalCase{"Boxes", Pair::Boxes}, NormalCase{"BoxAndCircle", Pair::BoxAndCircle},
                                           NormalCase{"Circles", Pair::Circles}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
