#pragma once

#include <cmath>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace gf::test {

/// A world with a physics service, stepped one physics step per frame.
class PhysicsTestContext {
public:
    PhysicsTestContext() : physics_(world_.EmplaceService<PhysicsWorld>()) {}

    World& GetWorld() { return world_; }
    PhysicsWorld& Physics() { return physics_; }

    /// Runs whole physics steps covering `seconds` of game time.
    void Simulate(double seconds) {
        const int steps = static_cast<int>(std::lround(seconds / Time::kFixedStep));
        for (int i = 0; i < steps; ++i) Step();
    }
    void Step() { world_.RunFrame(Time::kFixedStep); }

    /// A static box whose top face is at height `top`, `size` wide and long.
    BoxCollider& CreateGround(float top = 0.0f, float size = 4000.0f) {
        SceneObject& ground = world_.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, top - 0.5f, 0});
        return ground.AddComponent<BoxCollider>(glm::vec3(size, 1.0f, size));
    }

    /// A dynamic box of `mass` at `position`.
    RigidBody& CreateBox(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                         float mass = 1.0f) {
        SceneObject& object = world_.CreateObject(name);
        object.GetTransform().SetPosition(position);
        RigidBody& body = object.AddComponent<RigidBody>();
        body.SetMass(mass);
        object.AddComponent<BoxCollider>(size);
        return body;
    }

    RigidBody& CreateSphere(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        SceneObject& object = world_.CreateObject(name);
        object.GetTransform().SetPosition(position);
        RigidBody& body = object.AddComponent<RigidBody>();
        object.AddComponent<SphereCollider>(radius);
        return body;
    }

    /// A static collider of type T at `position`.
    template <class T, class... Args>
    T& CreateStatic(const std::string& name, const glm::vec3& position, Args&&... args) {
        SceneObject& object = world_.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>(std::forward<Args>(args)...);
    }

private:
    World world_;
    PhysicsWorld& physics_;
};

}  // namespace gf::test
