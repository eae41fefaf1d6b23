#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/World.h"

namespace gf::test {

/// The car the vehicle controller drives, reduced to its physics: a 1500 kg box with its
/// centre of mass at (0, −0.8, 0) and four wheels set up as the controller's set-up does
/// (travel 0.2 m, spring 25000, damper 1500, radius 0.4, mass 1000; forward friction asymptote
/// 5000 at slip 20, extremum slip 2; sideways asymptote 7500 at slip 2; stiffness 2).
/// Inputs are written straight to the wheels.
struct TestCar {
    static constexpr float kMass = 1500.0f;
    static constexpr float kRadius = 0.4f;
    static constexpr float kTravel = 0.2f;
    static constexpr float kWheelHeight = -0.2f;  ///< wheel mounts, body-local
    /// Height of the car's origin above flat ground with the wheels just touching.
    static constexpr float kTouchHeight = -kWheelHeight + kTravel + kRadius;
    /// Height of the car's origin at rest on flat ground: the static load per wheel on a
    /// 25000 N/m spring.
    static constexpr float kRestHeight = kTouchHeight - kMass * 9.81f / 4.0f / 25000.0f;

    SceneObject* root = nullptr;
    RigidBody* body = nullptr;
    /// Front right, front left, back right, back left.
    std::array<WheelCollider*, 4> wheels{};

    void SetMotor(float torque) {
        for (WheelCollider* w : wheels) w->motorTorque = torque;
    }
    void SetBrake(float torque) {
        for (WheelCollider* w : wheels) w->brakeTorque = torque;
    }
    /// Front wheels only, degrees.
    void SetSteer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
    glm::vec3 Position() const { return body->Position(); }
    glm::vec3 Forward() const { return body->Rotation() * glm::vec3(0, 0, 1); }
    float ForwardSpeed() const { return glm::dot(body->Velocity(), Forward()); }
};

/// Builds the car with its origin at `position` (use kTouchHeight above flat ground).
inline TestCar BuildTestCar(World& world, const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0},
                            const char* name = "TestCar") {
    TestCar car;
    World::BuildGuard guard(world);
    car.root = &world.CreateObject(name);
    car.root->GetTransform().SetPositionAndRotation(position, rotation);
    car.body = &car.root->AddComponent<RigidBody>();
    car.body->SetMass(TestCar::kMass);
    car.body->SetCenterOfMass({0.0f, -0.8f, 0.0f});
    car.root->AddComponent<BoxCollider>(glm::vec3(1.8f, 0.6f, 4.2f));
    const std::array<glm::vec3, 4> mounts = {
        glm::vec3(0.8f, TestCar::kWheelHeight, 1.4f), glm::vec3(-0.8f, TestCar::kWheelHeight, 1.4f),
        glm::vec3(0.8f, TestCar::kWheelHeight, -1.4f), glm::vec3(-0.8f, TestCar::kWheelHeight, -1.4f)};
    const std::array<const char*, 4> names = {"FR_WheelCollider", "FL_WheelCollider", "BR_WheelCollider",
                                              "BL_WheelCollider"};
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject& mount = world.CreateObject(names[i], car.root);
        mount.GetTransform().SetLocalPosition(mounts[i]);
        WheelCollider& wheel = mount.AddComponent<WheelCollider>();
        wheel.suspensionDistance = TestCar::kTravel;
        wheel.suspensionSpring.spring = 25000.0f;
        wheel.suspensionSpring.damper = 1500.0f;
        wheel.radius = TestCar::kRadius;
        wheel.mass = 1000.0f;
        wheel.forwardFriction.asymptoteValue = 5000.0f;
        wheel.forwardFriction.extremumSlip = 2.0f;
        wheel.forwardFriction.asymptoteSlip = 20.0f;
        wheel.forwardFriction.stiffness = 2.0f;
        wheel.sidewaysFriction.asymptoteValue = 7500.0f;
        wheel.sidewaysFriction.asymptoteSlip = 2.0f;
        wheel.sidewaysFriction.stiffness = 2.0f;
        car.wheels[i] = &wheel;
    }
    return car;
}

}  // namespace gf::test
