/*
 * Turns the spin, compression and contact left on a wheel by the last physics step into readings
 * for callers, and adds the wheel to its scene's physics or removes it as the component is enabled
 * or disabled.
 */
#include "platform/physics/WheelCollider.h"

#include <glm/gtc/constants.hpp>

#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneObject.h"

namespace gf {

float WheelCollider::Rpm() const { return omega_ * 60.0f / glm::two_pi<float>(); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& mount = Object().GetTransform();
    const glm::quat mountRotation = mount.Rotation();
    const float travel = glm::clamp(suspensionDistance, 0.0f, 5.0f);
    // Compression shortens the drop: with 0.3 of travel and 0.1 compressed, the centre sits 0.2
    // down the mount's −Y.
    position = mount.Position() - mountRotation * glm::vec3(0, 1, 0) * (travel - compression_);
    rotation = mountRotation * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(spinDegrees_), glm::vec3(1, 0, 0));
}

RigidBody* WheelCollider::AttachedRigidbody() const { return body_; }

void WheelCollider::OnEnabled() {
    if (detail::PhysicsScene* scene = detail::SceneFor(*this)) scene->AddWheel(*this);
}

void WheelCollider::OnDisabled() {
    if (detail::PhysicsScene* scene = detail::SceneFor(*this)) scene->RemoveWheel(*this);
    // `hit_` keeps its old contents, so this flag is what makes GetGroundHit refuse them.
    grounded_ = false;
}

}  // namespace gf
