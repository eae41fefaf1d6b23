#include "vehicle/RollStabilizer.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gf {

void RollStabilizer::OnCreated() { body_ = Ref<RigidBody>(Object().GetComponent<RigidBody>()); }

void RollStabilizer::OnPhysicsStep() {
    RigidBody* body = body_.Get();
    if (!body) return;
    const glm::vec3 up = GetTransform().Up();
    if (up.y > UprightAbove()) return;  // well within the free tilt
    const float lean = std::acos(glm::clamp(up.y, -1.0f, 1.0f));
    const float extra = lean - glm::radians(freeTilt);
    // A car already on its side or roof is past helping: the reset button stands it up.
    if (extra <= 0.0f || lean > glm::radians(maxTilt)) return;
    // The axis that turns `up` back toward the sky; spin about the vertical is left alone.
    glm::vec3 axis = glm::cross(up, glm::vec3(0.0f, 1.0f, 0.0f));
    const float length = glm::length(axis);
    axis = length > 1e-4f ? axis / length : GetTransform().Forward();
    const glm::vec3 spin = body->AngularVelocity();
    const glm::vec3 tilting = spin - glm::vec3(0.0f, spin.y, 0.0f);
    body->AddTorque(axis * (stiffness * extra) - tilting * damping, ForceMode::Acceleration);
}

float RollStabilizer::UprightAbove() {
    // Above the free tilt's cosine by this much, the lean is short of the free tilt by more
    // than the arc cosine's rounding could ever make up.
    constexpr float kMargin = 1e-3f;
    if (freeTilt != uprightFor_) {
        uprightFor_ = freeTilt;
        uprightAbove_ = freeTilt >= 0.0f ? std::cos(glm::radians(freeTilt)) + kMargin : kNever;
    }
    return uprightAbove_;
}

}  // namespace gf
