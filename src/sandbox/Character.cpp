/*
 * Flies an object by editing its transform directly, one physics step at a time. A controller
 * calls the move, turn and levelling methods, while OnPhysicsStep measures the speed and turns a
 * banked flyer. A dodge runs as a sequence across physics steps and raises m_IsDodging, which
 * stops the bank turn here and which the controller and the third-person camera read.
 * SetBaseCamera must have named that camera for a dodge to reach it.
 */
#include "sandbox/Character.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"
#include "platform/observe/Observables.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "sandbox/Controller.h"
#include "sandbox/TPSCamera.h"

namespace gf {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
/// Shorter horizontal vectors have no usable direction.
constexpr float kTinyLength = 1e-5f;

glm::vec3 Flatten(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

float Step() { return static_cast<float>(Time::kFixedStep); }

}  // namespace

void Character::OnCreated() { RegisterObservables(); }

void Character::SetBaseCamera(BaseCamera* camera) { m_Camera = camera; }

void Character::OnStart() {
    m_Controller = Object().GetComponent<Controller>();
    m_Rigidbody = Object().GetComponent<RigidBody>();
    // Flight follows the nose through Move, and gravity would pull the flyer below that path.
    if (RigidBody* body = m_Rigidbody.Get()) body->SetUseGravity(false);
    // Left at zero, the first measured speed would count the distance from the world origin.
    lastPosition_ = GetTransform().Position();
}

void Character::OnPhysicsStep() {
    const glm::vec3 position = GetTransform().Position();
    measuredSpeed_ = glm::length(position - lastPosition_) / Step();
    lastPosition_ = position;
    // A barrel roll passes through every bank angle, so turning during it would swing the heading
    // one way and back.
    if (!m_IsDodging) YawFromBank();
}

// --- Movement -------------------------------------------------------------------------------

void Character::Move(const glm::vec3& direction, bool sprint, bool dodge) {
    if (!m_Rigidbody) return;
    // Normalising a zero vector would put NaN into the position.
    if (glm::dot(direction, direction) < kTinyLength * kTinyLength) return;
    float speed = dodge ? m_DodgeMovementSpeed : m_MovementSpeed;
    if (sprint) speed *= m_SprintScale;
    // Through the transform, so a sideways shift and the forward flight of one step add up;
    // the body follows the transform before the next physics step.
    Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + glm::normalize(direction) * Step() * speed);
}

void Character::AddPitch(float input) { GetTransform().Rotate({1, 0, 0}, Step() * m_RotationSpeed * input); }

void Character::AddRoll(float input, bool dodge) {
    GetTransform().Rotate({0, 0, 1}, Step() * (dodge ? m_DodgeRollSpeed : m_RotationSpeed) * input);
}

void Character::ResetPitch() {
    Transform& transform = GetTransform();
    const glm::vec3 forward = transform.Forward();
    const glm::quat rotation = transform.Rotation();
    // Each step closes a fraction of the remaining pitch equal to the step length in seconds, so
    // the nose nears level ever more slowly; roughly 37 percent of the angle is left after one
    // second.
    transform.SetRotation(Slerp(rotation, FromToRotation(forward, Flatten(forward)) * rotation, Step()));
}

void Character::ResetRoll() {
    Transform& transform = GetTransform();
    // Up cross forward gives the right axis here: a nose along +z yields +x.
    const glm::vec3 levelRight = Flatten(glm::cross(kWorldUp, transform.Forward()));
    const glm::quat rotation = transform.Rotation();
    transform.SetRotation(Slerp(rotation, FromToRotation(transform.Right(), levelRight) * rotation, Step()));
}

void Character::ResetOrientation() {
    Transform& transform = GetTransform();
    const glm::quat level = LookRotation(Flatten(transform.Forward()), kWorldUp);
    transform.SetRotation(Slerp(transform.Rotation(), level, Step()));
}

void Character::YawFromBank() {
    Transform& transform = GetTransform();
    const glm::vec3 up = transform.Up();
    glm::vec3 flatRight = Flatten(transform.Right());
    float upSide = up.y < 0.0f ? -1.0f : 1.0f;
    if (glm::length(flatRight) < kTinyLength) {
        // Wings exactly vertical: the right axis has no horizontal part, so take the heading's
        // level right instead; the up axis then lies on the horizon.
        flatRight = Flatten(glm::cross(kWorldUp, transform.Forward()));
        upSide = 1.0f;
        if (glm::length(flatRight) < kTinyLength) return;
    }
    // Banked 30 degrees to the right, the up axis leans 0.5 along the flat right, giving 0.33 ×
    // 0.5 = 0.165 degrees of yaw this step. At 150 degrees the flat right has flipped and the dot
    // product is -0.5, which upSide turns back to 0.5, so the turn keeps its side.
    const float bank = glm::dot(up, glm::normalize(flatRight));
    transform.Rotate(kWorldUp, m_YawSensibilityOnRoll * upSide * bank, Space::World);
}

// --- Dodge ----------------------------------------------------------------------------------

void Character::Dodge(float input) {
    // An input of 0 would never add to the rolled angle, so the sequence would never end.
    if (m_IsDodging || input == 0.0f || !std::isfinite(input)) return;
    // Has to come before the first roll step, while the up axis is still the one to keep.
    if (auto* thirdPerson = dynamic_cast<TPSCamera*>(m_Camera.Get())) thirdPerson->OnCharacterDodge();
    StartSequence(DodgeSequence(input));
}

Sequence Character::DodgeSequence(float input) {
    float total = 0.0f;
    m_IsDodging = true;
    ++dodgeCount_;
    // Taken once, because the right axis turns with the roll and a fresh one each step would bend
    // the sideways path.
    const glm::vec3 right = GetTransform().Right();
    // Input 1 at 80 degrees per second takes 4.5 seconds. Input 0.5 takes 9 but shifts just as
    // fast, since Move normalises the direction.
    while (std::abs(total) < 360.0f) {
        AddRoll(-input, true);
        Move(right * input, false, true);
        total += input * m_DodgeRollSpeed * Step();
        co_await NextPhysicsStep();
    }
    m_IsDodging = false;
}

// --- Trace ----------------------------------------------------------------------------------

void Character::RegisterObservables() {
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    const std::string prefix = "flyer/";
    auto axis = [&](const char* name, int index, bool rotation) {
        observables->Register(*this, prefix + name, [this, index, rotation] {
            const Transform& transform = GetTransform();
            const glm::vec3 v = rotation ? QuatToEuler(transform.Rotation()) : transform.Position();
            return ObservedValue(double(v[index]));
        });
    };
    axis("position/x", 0, false);
    axis("position/y", 1, false);
    axis("position/z", 2, false);
    axis("rotation/pitch", 0, true);
    axis("rotation/yaw", 1, true);
    axis("rotation/roll", 2, true);
    observables->Register(*this, prefix + "speed", [this] { return ObservedValue(double(measuredSpeed_)); });
    observables->Register(*this, prefix + "dodging", [this] { return ObservedValue(m_IsDodging); });
    observables->Register(*this, prefix + "dodges", [this] { return ObservedValue(dodgeCount_); });
}

}  // namespace gf
