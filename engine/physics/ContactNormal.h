#pragma once
// The normal of a contact manifold in world space, from A toward B: what
// b2WorldManifold::Initialize gives as its normal, without working out the points.

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

namespace tarvex {

// `m` has at least one point.
inline b2Vec2 contactNormal(const b2Manifold& m, const b2Transform& xa, const b2Transform& xb) {
    switch (m.type) {
    case b2Manifold::e_circles: {
        b2Vec2 n(1.0f, 0.0f);
        const b2Vec2 a = b2Mul(xa, m.localPoint);
        const b2Vec2 b = b2Mul(xb, m.points[0].localPoint);
        if (b2DistanceSquared(a, b) > b2_epsilon * b2_epsilon) {
            n = b - a;
            n.Normalize();
        }
        return n;
    }
    case b2Manifold::e_faceA: return b2Mul(xa.q, m.localNormal);
    case b2Manifold::e_faceB: return -b2Mul(xb.q, m.localNormal);
    }
    return b2Vec2(0.0f, 0.0f);
}

}  // namespace tarvex
