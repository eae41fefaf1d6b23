#pragma once

#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "sandbox/Character.h"
#include "sandbox/Controller.h"
#include "sandbox/FPSCamera.h"
#include "sandbox/TPSCamera.h"

namespace gf::test {

/// A flyer at (0, 50, 0) heading +Z with its controller, a trailing third-person camera and a
/// first-person camera on board, stepped one physics step per frame.
struct FlyerFixture {
    explicit FlyerFixture(bool withCameras = true)
        : input(world.EmplaceService<Input>()), observables(world.EmplaceService<Observables>()) {
        world.EmplaceService<PhysicsWorld>();
        SceneObject& flyer = world.CreateObject("Flyer");
        flyer.GetTransform().SetPosition({0, 50, 0});
        body = &flyer.AddComponent<RigidBody>();
        flyer.AddComponent<BoxCollider>(glm::vec3(1.0f, 1.0f, 4.0f));
        character = &flyer.AddComponent<Character>();
        controller = &flyer.AddComponent<Controller>();
        if (withCameras) {
            SceneObject& chase = world.CreateObject("Chase");
            chase.GetTransform().SetPosition({0, 51, -6});
            chase.AddComponent<Camera>();
            thirdPerson = &chase.AddComponent<TPSCamera>();
            thirdPerson->m_Character = *character;
            SceneObject& seat = world.CreateObject("Seat", &flyer);
            seat.AddComponent<Camera>();
            firstPerson = &seat.AddComponent<FPSCamera>();
            controller->m_TPSCamera = *thirdPerson;
            controller->m_FPSCamera = *firstPerson;
        }
    }

    /// One frame of one physics step, with these events applied at its start.
    void Step(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& event : events) input.Queue(event);
        world.RunFrame(Time::kFixedStep);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    void Tap(Key key) {
        Step({InputEvent::KeyDown(key)});
        Step({InputEvent::KeyUp(key)});
    }
    /// Holds an axis at a value at once (as a device would), instead of the keys' ramp.
    void SetAxis(const char* axis, float value) { Step({InputEvent::AxisSet(axis, value)}); }

    Transform& Pose() const { return character->GetTransform(); }

    World world;
    Input& input;
    Observables& observables;
    RigidBody* body = nullptr;
    Character* character = nullptr;
    Controller* controller = nullptr;
    TPSCamera* thirdPerson = nullptr;
    FPSCamera* firstPerson = nullptr;
};

}  // namespace gf::test
