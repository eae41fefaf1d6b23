#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/BlockRecycler.h"

namespace gf {

class Collider;
class RigidBody;
class SceneObject;

/// Collider pointers in a world's recycled memory (World::Storage), so a list that a spawned
/// object or body makes reuses a block instead of reaching the heap.
using ColliderList = std::vector<Collider*, RecyclingAllocator<Collider*>>;

/// Every layer bit set: a query mask that sees all 32 layers.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// How RigidBody::AddForce and friends interpret their vector.
enum class ForceMode : std::uint8_t {
    Force,           ///< newtons, integrated over the next physics step (mass matters)
    Impulse,         ///< newton-seconds, applied at once (mass matters)
    VelocityChange,  ///< metres per second, applied at once (mass ignored)
    Acceleration,    ///< metres per second squared over the next step (mass ignored)
};

/// Axes a rigid body may not move along or turn about.
enum RigidbodyConstraints : std::uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

/// One hit of a ray cast. The pointers are valid for the frame in which the query ran.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  ///< surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;   ///< from the ray's origin along its (normalised) direction
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  ///< the collider's body, null for static colliders
    SceneObject* object = nullptr;   ///< the collider's object
};

/// A rigid body's state as the last physics step left it, for traces and tests.
struct BodyState {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool sleeping = false;
};

}  // namespace gf
