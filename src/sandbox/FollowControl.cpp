/*
 * Eases an object's position and rotation towards a target by blending over part of the gap each
 * physics step; without a target it stays put.
 */
#include "sandbox/FollowControl.h"

#include "platform/math/MathUtil.h"
#include "platform/math/Rotation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {

void FollowControl::OnPhysicsStep() {
    const SceneObject* target = target_.Get();
    if (!target) return;
    const Transform& goal = target->GetTransform();
    const float frame = GetWorld().GetTime().UnscaledDeltaTime();
    Transform& transform = GetTransform();
    // A 0.02 second frame at rate 5 closes a tenth of the gap.
    transform.SetPosition(Lerp(transform.Position(), goal.Position() + glm::vec3(0.0f, height_, 0.0f), frame * speed_));
    transform.SetRotation(Nlerp(transform.Rotation(), goal.Rotation(), frame * rot_speed));
}

}  // namespace gf
