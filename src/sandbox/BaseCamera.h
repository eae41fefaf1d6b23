#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class Camera;

/// What the flight cameras share: the boost view, which widens the field of view while the
/// flyer sprints and narrows it back afterwards, in a time proportional to the swing.
class BaseCamera : public Component {
public:
    /// Vertical field of view while boosting, degrees.
    float m_FOVOnBoost = 80.0f;
    /// Seconds for a full swing between the normal and the boost field of view.
    float m_BoostFovTransitionDuration = 1.0f;
    /// The normal field of view: the camera's own setting once the object is created.
    float m_DefaultFOV = 60.0f;
    Ref<Camera> m_Camera;
    /// The field-of-view transition in progress.
    SequenceHandle m_RunningBoostCoroutine;

    Camera* CameraComponent() const { return m_Camera.Get(); }

    /// Starts a transition from the field of view reached so far towards the boost one (`on`)
    /// or the normal one, replacing any transition in progress.
    void SetBoostView(bool on);

    void OnCreated() override;

private:
    Sequence FovTransition(float from, float to);
};

}  // namespace gf
