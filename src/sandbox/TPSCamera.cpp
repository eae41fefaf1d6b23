/*
 * Eases a camera towards an offset point around a Character and towards its rotation. The
 * character calls OnCharacterDodge before it starts rolling, and later steps use that stored up
 * axis for as long as IsDodging holds.
 */
#include "sandbox/TPSCamera.h"

#include "platform/math/MathUtil.h"
#include "platform/math/Rotation.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "sandbox/Character.h"

namespace gf {

void TPSCamera::OnCharacterDodge() {
    if (const Character* character = m_Character.Get()) m_CharacterUpBeforeDodge = character->GetTransform().Up();
}

void TPSCamera::OnPhysicsStep() {
    const Character* character = m_Character.Get();
    if (!character) return;
    const Transform& target = character->GetTransform();
    const bool dodging = character->IsDodging();
    const glm::vec3 up = dodging ? m_CharacterUpBeforeDodge : target.Up();
    // For a level flyer facing +z, the default offset puts the goal 1 above and 6 behind. The
    // right axis still rolls during a dodge, but its default share is 0.
    const glm::vec3 offset =
        target.Right() * m_CharacterOffset.x + up * m_CharacterOffset.y + target.Forward() * m_CharacterOffset.z;
    const float t = static_cast<float>(Time::kFixedStep) * m_LerpFactor;
    Transform& transform = GetTransform();
    transform.SetPosition(Lerp(transform.Position(), target.Position() + offset, t));
    if (!dodging) transform.SetRotation(Nlerp(transform.Rotation(), target.Rotation(), t));
}

}  // namespace gf
