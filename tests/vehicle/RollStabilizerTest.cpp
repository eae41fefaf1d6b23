#include <gtest/gtest.h>

#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "vehicle/RollStabilizer.h"

namespace gf {
namespace {

// The assist turns a body back only while it leans more than the free tilt and no more than
// the maximum: just inside the free tilt it is left alone, just past it it is turned back.
TEST(RollStabilizer, TurnsBackOnlyALeanBetweenTheFreeTiltAndTheMaximum) {
    const struct {
        float leanDegrees;
        bool turnedBack;
    } cases[] = {{0.0f, false},  {10.0f, false}, {24.9f, false}, {25.1f, true},
                 {60.0f, true},  {99.0f, true},  {101.0f, false}, {180.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leanDegrees);
        World world;
        world.EmplaceService<PhysicsWorld>();
        SceneObject& car = world.CreateObject("Car");
        car.GetTransform().SetRotation(EulerToQuat({0.0f, 0.0f, c.leanDegrees}));
        auto& body = car.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        car.AddComponent<BoxCollider>(glm::vec3(2.0f, 1.0f, 4.0f));
        car.AddComponent<RollStabilizer>();
        world.RunFrame(0.02);  // one physics step
        EXPECT_EQ(glm::length(body.AngularVelocity()) > 0.0f, c.turnedBack);
    }
}

}  // namespace
}  // namespace gf
