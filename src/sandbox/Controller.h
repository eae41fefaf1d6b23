#pragma once

#include <cstdint>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class BaseCamera;
class Character;
class FPSCamera;
class TPSCamera;

/// How a flyer rights itself once the stick is left alone.
enum class EResetOrientationMethod : std::uint8_t {
    AllAxis = 0,  ///< the whole orientation levels out after a wait with both axes idle
    PerAxis = 1,  ///< pitch and roll level out on their own, each after its axis is idle
    None = 2,     ///< no self-righting
};

/// Reads the flyer's input every physics step: the "Vertical" and "Horizontal" axes pitch and
/// roll the Character, M dodges, left Shift sprints and switches the boost view, Space switches
/// between the third- and first-person cameras. The on-screen buttons call the Press/Hold
/// operations, which act like those keys.
class Controller : public Component {
public:
    Ref<Character> m_Character;
    EResetOrientationMethod m_ResetOrientationMethod = EResetOrientationMethod::AllAxis;
    float m_ResetAllAxisTimeToWait = 1.0f;
    float m_ResetAllAxisTimer = 0.0f;
    float m_ResetPitchAxisTimeToWait = 1.0f;
    float m_ResetPitchAxisTimer = 0.0f;
    float m_ResetRollAxisTimeToWait = 1.0f;
    float m_ResetRollAxisTimer = 0.0f;
    Ref<TPSCamera> m_TPSCamera;
    Ref<FPSCamera> m_FPSCamera;
    Ref<BaseCamera> m_CurrentCamera;

    // On-screen buttons.
    void PressDodge() { dodge_.Press(); }
    void PressCameraSwitch() { cameraSwitch_.Press(); }
    void HoldSprint(bool held) { sprintButton_ = held; }

    /// Third person ↔ first person; nothing unless both cameras are set.
    void SwitchCamera();
    /// "TPS", "FPS" or "" for the camera in use.
    const char* CurrentCameraName() const;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    /// A press that must be acted on exactly once: a key's press is seen by the physics step of
    /// its frame, or by the next one when the frame had none, and never twice when the frame
    /// had several.
    struct PressLatch {
        void Press() { pending = true; }
        void Note(bool pressedThisFrame, std::int64_t frame);
        bool Take(bool pressedThisFrame, std::int64_t frame);
        std::int64_t noticedFrame = -1;
        bool pending = false;
    };

    void MovementInput(Character& character, float vertical, float horizontal);
    void ActionInput(Character& character, bool dodge, bool sprintHeld);
    bool SprintHeld() const;
    void MakeRenderingCamera(BaseCamera& camera, BaseCamera* other);
    void RegisterObservables();

    PressLatch dodge_;
    PressLatch cameraSwitch_;
    bool sprintButton_ = false;
    bool sprintWasHeld_ = false;
};

}  // namespace gf
