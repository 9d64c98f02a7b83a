#pragma once
// The engine's physics on Box2D: one world per scene (see Box2DWorld.h).
//
// Units: the world runs at 10 pixels per metre. A velocity of 1 is 1 m/s, so 10
// pixels per second; gravity is in m/s^2 with y pointing down; impulses are Box2D
// impulses (kg m/s), so what they do depends on the body's mass (density times
// shape area in square metres); angles are radians, angular velocity radians per
// second.

#include <memory>

#include "engine/core/Devices.h"
#include "engine/core/Units.h"  // kPixelsPerMetre

namespace tarvex {

class Box2DPhysicsFactory : public PhysicsFactory {
public:
    std::unique_ptr<PhysicsWorld> createWorld(const GameDef& game, const SceneDef& scene) override;
};

}  // namespace tarvex
