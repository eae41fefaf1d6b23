/*
 * Copies a wheel collider's spin and steering onto the visible wheel.
 */
#include "vehicle/WheelVisuals.h"

#include "platform/math/MathUtil.h"
#include "vehicle/WheelComponent.h"

namespace gf {

void UpdateWheelVisuals(WheelComponent& wheel, float dt, bool shown) {
    if (!shown) return;
    const WheelCollider& collider = *wheel.collider;
    // Rpm times 360 / 60 is degrees per second: 100 rpm over 0.02 s adds 12 degrees.
    wheel.rotation = Repeat(wheel.rotation + dt * collider.Rpm() * 360.0f / 60.0f, 360.0f);
    wheel.rotation2 = Lerp(wheel.rotation2, collider.steerAngle, 0.1f);
    if (SceneObject* visible = wheel.wheel.Get()) {
        visible->GetTransform().SetLocalEulerAngles({wheel.rotation, wheel.rotation2, 0.0f});
    }
}

}  // namespace gf
