#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/EngineSetup.h"
#include "content/vehicle/CarBuilder.h"
#include "content/vehicle/CarTuningLoader.h"
#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "vehicle/VehicleControl.h"

namespace gf::test {

/// Speed in the controller's units (2.7 × m/s) as a body velocity along the car's forward.
inline glm::vec3 ForwardAtSpeed(const VehicleControl& car, float speed) {
    return car.GetTransform().Forward() * (speed / 2.7f);
}

/// A world with the engine services and physics, a flat "street" ground and the default car
/// resting on it, AI-driven unless a test says otherwise.
class CarFixture : public ::testing::Test {
protected:
    static constexpr float kRideHeight = 0.62f;

    CarFixture() {
        InstallEngineServices(world);
        physics = &world.EmplaceService<PhysicsWorld>();
        ground = &world.CreateObject("Ground");
        ground->SetTag("street");
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        groundCollider = &ground->AddComponent<BoxCollider>(glm::vec3(1000.0f, 1.0f, 1000.0f));
    }

    static CarSpawn AiSpawn(const char* name = "Car", glm::vec3 position = {0.0f, kRideHeight, 0.0f}) {
        CarSpawn spawn;
        spawn.name = name;
        spawn.position = position;
        spawn.controlMode = ControlMode::Ai_;
        return spawn;
    }

    /// Builds a car from `tuning` and lets it settle on its springs for `settleSteps` steps.
    VehicleControl& SpawnCar(CarSpawn spawn = AiSpawn(), const CarTuning& tuning = CarTuning{}, int settleSteps = 30) {
        VehicleControl& car = *BuildCar(world, tuning, spawn).GetComponent<VehicleControl>();
        Step(settleSteps);
        return car;
    }

    /// Frames of one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.RunFrame(Time::kFixedStep);
    }

    Input& input() { return *world.GetService<Input>(); }
    /// Presses and releases a key, one frame each.
    void Tap(Key key) {
        input().Queue(InputEvent::KeyDown(key));
        Step();
        input().Queue(InputEvent::KeyUp(key));
        Step();
    }

    World world;
    PhysicsWorld* physics = nullptr;
    SceneObject* ground = nullptr;
    BoxCollider* groundCollider = nullptr;
};

}  // namespace gf::test
