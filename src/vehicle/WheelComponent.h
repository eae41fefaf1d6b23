#pragma once

#include <glm/vec3.hpp>

#include "platform/base/Handle.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// One run-time wheel of a car: the visible wheel, the wheel collider made for it at set-up,
/// and its visual state.
struct WheelComponent {
    Ref<SceneObject> wheel;  ///< the visible wheel
    Ref<WheelCollider> collider;
    glm::vec3 startPos{0.0f};  ///< the collider object's body-local position at set-up
    float rotation = 0.0f;     ///< visual spin angle, degrees
    float rotation2 = 0.0f;    ///< visual steer angle, degrees
    float maxSteer = 0.0f;     ///< steer limit: the car's maxSteerAngle in front, 0 behind
    bool drive = false;        ///< gets motor torque
    float pos_y = 0.0f;        ///< the collider object's body-local height at set-up
};

}  // namespace gf
