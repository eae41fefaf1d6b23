#pragma once

#include <glm/vec3.hpp>

#include "platform/base/Handle.h"
#include "sandbox/BaseCamera.h"

namespace gf {

class Character;

/// Trails the flyer at an offset in its axes and turns with it, easing both every physics
/// step. Through a dodge it keeps the up axis the flyer had when the dodge began and its own
/// rotation, so the horizon does not roll with the barrel roll.
class TPSCamera : public BaseCamera {
public:
    Ref<Character> m_Character;
    /// Camera position in the character's axes: right, up, forward.
    glm::vec3 m_CharacterOffset{0.0f, 1.0f, -6.0f};
    /// The character's up axis when its last dodge began.
    glm::vec3 m_CharacterUpBeforeDodge{0.0f};
    /// Follow rate: the share of the remaining gap closed per second.
    float m_LerpFactor = 6.0f;

    /// Called by the character as a dodge begins.
    void OnCharacterDodge();

    void OnPhysicsStep() override;
};

}  // namespace gf
