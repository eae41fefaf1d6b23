/*
 * Swings a camera's field of view between a normal and a boost value with a per-frame sequence.
 * OnCreated has to run first, as it finds the camera and takes its current field of view as the
 * normal one.
 */
#include "sandbox/BaseCamera.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {

void BaseCamera::OnCreated() {
    m_Camera = Object().GetComponent<Camera>();
    if (const Camera* camera = m_Camera.Get()) m_DefaultFOV = camera->FieldOfView();
}

void BaseCamera::SetBoostView(bool on) {
    // Two live sequences would both write the field of view every frame.
    m_RunningBoostCoroutine.Stop();
    const Camera* camera = m_Camera.Get();
    if (!camera) return;
    m_RunningBoostCoroutine = StartSequence(FovTransition(camera->FieldOfView(), on ? m_FOVOnBoost : m_DefaultFOV));
}

Sequence BaseCamera::FovTransition(float from, float to) {
    // With 60 and 80 degrees and a 1 second swing, a boost released at 70 has 10 of 20 degrees to
    // cover and takes 0.5 seconds.
    const float fullSwing = std::abs(m_FOVOnBoost - m_DefaultFOV);
    // With both fields of view equal there is nothing to swing between.
    const float duration = fullSwing > 0.0f ? std::abs(to - from) / fullSwing * m_BoostFovTransitionDuration : 0.0f;
    float t = 0.0f;
    while (t < duration) {
        // The cap makes the last pass land exactly on the target value.
        t = std::min(t + GetWorld().GetTime().DeltaTime(), duration);
        if (Camera* camera = m_Camera.Get()) camera->SetFieldOfView(Lerp(from, to, t / duration));
        co_await NextFrame();
    }
}

}  // namespace gf
