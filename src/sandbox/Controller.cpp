/*
 * Turns keys, axes and on-screen buttons into calls on a Character and its cameras. OnUpdate
 * stores key presses; a physics step takes them, steers or rights the flyer unless it is dodging,
 * then switches cameras if asked and flies forward. OnStart has to find the character first,
 * because a step without one returns before taking a press. The camera in use is passed on to the
 * character, which needs it to announce a dodge.
 */
#include "sandbox/Controller.h"

#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "sandbox/Character.h"
#include "sandbox/FPSCamera.h"
#include "sandbox/TPSCamera.h"

namespace gf {
namespace {

constexpr const char* kVerticalAxis = "Vertical";
constexpr const char* kHorizontalAxis = "Horizontal";

/// Counts idle time on an axis: back to 0 while the axis is in use; once the wait is over,
/// `level` runs every step.
template <class Level>
void SelfRight(bool inUse, float& timer, float wait, Level&& level) {
    if (inUse) {
        timer = 0.0f;
        return;
    }
    // The timer is not reset once the wait is over, so levelling repeats every step until the axis
    // is used again.
    if (timer > wait) level();
    timer += static_cast<float>(Time::kFixedStep);
}

}  // namespace

void Controller::PressLatch::Note(bool pressedThisFrame, std::int64_t frame) {
    // The frame number stops a second count. If frame 7 has two physics steps, the first takes the
    // press and the second finds 7 already noticed. If frame 8 has none, OnUpdate leaves the press
    // pending for the next step.
    if (!pressedThisFrame || noticedFrame == frame) return;
    noticedFrame = frame;
    pending = true;
}

bool Controller::PressLatch::Take(bool pressedThisFrame, std::int64_t frame) {
    // Noting here as well lets a step take a press of its own frame even if OnUpdate has not seen
    // it yet.
    Note(pressedThisFrame, frame);
    const bool pressed = pending;
    // Clearing one flag merges several presses made before a step, by key or button, into a single
    // action.
    pending = false;
    return pressed;
}

// --- Lifecycle ------------------------------------------------------------------------------

void Controller::OnCreated() { RegisterObservables(); }

void Controller::OnStart() {
    m_Character = Object().GetComponent<Character>();
    TPSCamera* thirdPerson = m_TPSCamera.Get();
    if (!thirdPerson) return;
    m_CurrentCamera = thirdPerson;
    if (FPSCamera* firstPerson = m_FPSCamera.Get()) {
        // Play starts in third person, so the other view must not render alongside it.
        if (Camera* camera = firstPerson->CameraComponent()) camera->SetEnabled(false);
        MakeRenderingCamera(*thirdPerson, firstPerson);
    }
    // Told now, not only at the first switch, so the first dodge already keeps the
    // third-person camera above the flyer.
    if (Character* character = m_Character.Get()) character->SetBaseCamera(thirdPerson);
}

void Controller::OnUpdate() {
    // Presses of frames without a physics step wait for the next step.
    const Input* input = GetWorld().GetService<Input>();
    if (!input) return;
    const std::int64_t frame = GetWorld().GetTime().FrameCount();
    dodge_.Note(input->GetKeyDown(Key::M), frame);
    cameraSwitch_.Note(input->GetKeyDown(Key::Space), frame);
}

void Controller::OnPhysicsStep() {
    Character* character = m_Character.Get();
    if (!character) return;
    const Input* input = GetWorld().GetService<Input>();
    const std::int64_t frame = GetWorld().GetTime().FrameCount();
    // Both latches are emptied even during a dodge, so an M pressed mid-roll is dropped and does
    // not queue a second dodge.
    const bool dodgePressed = dodge_.Take(input && input->GetKeyDown(Key::M), frame);
    const bool switchPressed = cameraSwitch_.Take(input && input->GetKeyDown(Key::Space), frame);
    const bool sprintHeld = SprintHeld();

    if (!character->IsDodging()) {
        // Without an Input service the axes read 0, which counts as idle, so self-righting still
        // runs.
        MovementInput(*character, input ? input->GetAxis(kVerticalAxis) : 0.0f,
                      input ? input->GetAxis(kHorizontalAxis) : 0.0f);
        ActionInput(*character, dodgePressed, sprintHeld);
    }
    // Stored after ActionInput, which compares the new state with the one from the step before.
    sprintWasHeld_ = sprintHeld;
    if (switchPressed) SwitchCamera();
    // The forward axis is read after pitch and roll, so the flyer moves along its new nose. This
    // also runs during a dodge, adding forward flight to the sideways shift.
    character->Move(character->GetTransform().Forward(), sprintHeld, false);
}

// --- Input steps ----------------------------------------------------------------------------

bool Controller::SprintHeld() const {
    const Input* input = GetWorld().GetService<Input>();
    return sprintButton_ || (input && input->GetKey(Key::LeftShift));
}

void Controller::MovementInput(Character& character, float vertical, float horizontal) {
    if (vertical != 0.0f) character.AddPitch(vertical);
    // Negated so that a push to the right rolls the same way as a dodge with input 1.
    if (horizontal != 0.0f) character.AddRoll(-horizontal, false);
    switch (m_ResetOrientationMethod) {
        case EResetOrientationMethod::AllAxis:
            // One timer serves both axes, so holding either one postpones all levelling.
            SelfRight(vertical != 0.0f || horizontal != 0.0f, m_ResetAllAxisTimer, m_ResetAllAxisTimeToWait,
                      [&] { character.ResetOrientation(); });
            break;
        case EResetOrientationMethod::PerAxis:
            // With separate timers the nose can level out while a roll is still being held.
            SelfRight(vertical != 0.0f, m_ResetPitchAxisTimer, m_ResetPitchAxisTimeToWait,
                      [&] { character.ResetPitch(); });
            SelfRight(horizontal != 0.0f, m_ResetRollAxisTimer, m_ResetRollAxisTimeToWait,
                      [&] { character.ResetRoll(); });
            break;
        case EResetOrientationMethod::None: break;
    }
}

void Controller::ActionInput(Character& character, bool dodge, bool sprintHeld) {
    if (dodge) character.Dodge(1.0f);
    BaseCamera* camera = m_CurrentCamera.Get();
    if (!camera) return;
    // Acts on changes only, because each SetBoostView call stops the running transition and starts
    // a new one.
    if (sprintHeld && !sprintWasHeld_) camera->SetBoostView(true);
    if (!sprintHeld && sprintWasHeld_) camera->SetBoostView(false);
}

// --- Cameras --------------------------------------------------------------------------------

void Controller::SwitchCamera() {
    TPSCamera* thirdPerson = m_TPSCamera.Get();
    FPSCamera* firstPerson = m_FPSCamera.Get();
    if (!thirdPerson || !firstPerson) return;
    Camera* thirdView = thirdPerson->CameraComponent();
    Camera* firstView = firstPerson->CameraComponent();
    BaseCamera* other = nullptr;
    // The other branch also covers an empty current camera, which then becomes the third-person
    // one.
    if (m_CurrentCamera == thirdPerson) {
        m_CurrentCamera = firstPerson;
        other = thirdPerson;
        if (firstView) firstView->SetEnabled(true);
        if (thirdView) thirdView->SetEnabled(false);
    } else {
        m_CurrentCamera = thirdPerson;
        other = firstPerson;
        if (firstView) firstView->SetEnabled(false);
        if (thirdView) thirdView->SetEnabled(true);
    }
    MakeRenderingCamera(*m_CurrentCamera, other);
    // Dodge tells only a third-person camera about the roll, so the character must know which one
    // is in use.
    if (Character* character = m_Character.Get()) character->SetBaseCamera(m_CurrentCamera.Get());
}

void Controller::MakeRenderingCamera(BaseCamera& camera, BaseCamera* other) {
    // The old camera gives up its tag first, so that of the two only the new one carries the main
    // camera tag.
    if (other) other->Object().SetTag("Untagged");
    camera.Object().SetTag(Camera::kMainCameraTag);
}

const char* Controller::CurrentCameraName() const {
    const BaseCamera* camera = m_CurrentCamera.Get();
    if (!camera) return "";
    return camera == m_TPSCamera.Get() ? "TPS" : "FPS";
}

void Controller::RegisterObservables() {
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    observables->Register(*this, "flyer/camera", [this] { return ObservedValue(std::string(CurrentCameraName())); });
    observables->Register(*this, "flyer/fieldOfView", [this] {
        // Looked up on each reading, so the value follows a camera switch; with no camera it reads
        // 0.
        const BaseCamera* camera = m_CurrentCamera.Get();
        const Camera* view = camera ? camera->CameraComponent() : nullptr;
        return ObservedValue(view ? double(view->FieldOfView()) : 0.0);
    });
}

}  // namespace gf
