#pragma once

#include <glm/vec3.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class BaseCamera;
class Controller;
class RigidBody;

/// A flyer that always moves forward under a gravity-free rigid body, pitches and rolls on
/// request, turns by itself while banked and performs a dodge: a full barrel roll with a
/// sideways shift, during which its own inputs are suspended. Its Controller on the same object
/// feeds it every physics step.
class Character : public Component {
public:
    Ref<Controller> m_Controller;
    /// Forward speed, world units per second.
    float m_MovementSpeed = 10.0f;
    /// Speed multiplier while sprinting.
    float m_SprintScale = 3.0f;
    /// Pitch and roll rate at full input, degrees per second.
    float m_RotationSpeed = 60.0f;
    /// Roll rate during a dodge, degrees per second.
    float m_DodgeRollSpeed = 80.0f;
    /// Speed of the sideways shift during a dodge.
    float m_DodgeMovementSpeed = 100.0f;
    Ref<RigidBody> m_Rigidbody;
    /// Yaw per physics step at full bank, degrees (a rate per step, not per second).
    float m_YawSensibilityOnRoll = 0.33f;
    bool m_IsDodging = false;
    /// The camera in use, told by the controller.
    Ref<BaseCamera> m_Camera;

    BaseCamera* GetBaseCamera() const { return m_Camera.Get(); }
    void SetBaseCamera(BaseCamera* camera);
    bool IsDodging() const { return m_IsDodging; }
    Controller* GetController() const { return m_Controller.Get(); }

    /// Moves the body along the normalised `direction` by one physics step at the forward speed
    /// (the dodge speed with `dodge`), times the sprint scale with `sprint`.
    void Move(const glm::vec3& direction, bool sprint, bool dodge);
    /// Turns about the character's own right axis by step × rotation speed × input degrees.
    void AddPitch(float input);
    /// Turns about the character's own forward axis, at the dodge roll rate with `dodge`.
    void AddRoll(float input, bool dodge);
    /// Eases the nose towards level on the same heading.
    void ResetPitch();
    /// Eases the wings towards level.
    void ResetRoll();
    /// Eases towards flying level along the current heading.
    void ResetOrientation();
    /// Starts a barrel roll with a sideways shift, to the right for `input` 1, telling the
    /// third-person camera first so it keeps its horizon. Ignored while a dodge runs.
    void Dodge(float input);

    /// Dodges started so far (for the trace).
    int DodgeCount() const { return dodgeCount_; }
    /// Distance covered in the last physics step, per second.
    float MeasuredSpeed() const { return measuredSpeed_; }

    void OnCreated() override;
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Sequence DodgeSequence(float input);
    void YawFromBank();
    void RegisterObservables();

    glm::vec3 lastPosition_{0.0f};
    float measuredSpeed_ = 0.0f;
    int dodgeCount_ = 0;
};

}  // namespace gf
