/*
 * Builds the matrix an object is drawn with, following the nearest simulated body at or above it.
 */
#include "app/window/DrawPose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gf {
namespace {

const RigidBody* SimulatedBodyAbove(const Transform& transform) {
    for (const Transform* at = &transform; at; at = at->Parent()) {
        // The search starts at the object itself and passes over kinematic or inactive bodies to
        // look further up.
        const RigidBody* body = at->Object().GetComponent<RigidBody>();
        if (body && body->IsActiveAndEnabled() && !body->IsKinematic()) return body;
    }
    return nullptr;
}

}  // namespace

glm::mat4 DrawMatrix(const Transform& transform, float alpha) {
    const RigidBody* body = SimulatedBodyAbove(transform);
    if (!body) return transform.LocalToWorld();
    const Transform& bodyTransform = body->GetTransform();
    const glm::mat4 bodyPose = glm::translate(glm::mat4(1.0f), body->InterpolatedPosition(alpha)) *
                               glm::mat4_cast(body->InterpolatedRotation(alpha)) *
                               glm::scale(glm::mat4(1.0f), bodyTransform.LossyScale());
    if (&bodyTransform == &transform) return bodyPose;
    // Read right to left: into the world, back into the body's space at its current pose, then out
    // again at the interpolated one.
    return bodyPose * bodyTransform.WorldToLocal() * transform.LocalToWorld();
}

}  // namespace gf
