#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace gf {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};
    /// Points from the other collider toward the receiver.
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

/// What a collision hook receives: the other side of the contact as seen by the receiver.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    RigidBody* rigidBody = nullptr;  ///< the other collider's body, if it has one
    SceneObject* object = nullptr;   ///< the other collider's object
    /// Velocity of the receiver relative to the other body at first contact (or now, while continuing).
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace gf
