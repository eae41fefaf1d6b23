#pragma once

#include "core/AiMessages.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "race/AiDriveDecision.h"
#include "race/TrafficWatch.h"
#include "vehicle/VehicleControl.h"

namespace gf {

/// The AI driver of a car, beside its VehicleControl (set to ControlMode::Ai_). Every physics
/// step it chases `m_Target` through VehicleControl::Move with the decision of ComputeAiDrive,
/// or, while not driving or without a target, stores full footbrake and handbrake.
///
/// `m_Target` is an object that scene content keeps moving ahead of the car along the racing
/// line (for example a tracker a look-ahead distance ahead of the car's progress); its
/// position, forward and right axes are read every step. Set it in content together with
/// `m_Driving` = true, or call SetTarget.
///
/// "Stop_Driving" ends driving (the car brakes from the next step on); so does reaching the
/// target when `m_StopWhenTargetReached` is set.
///
/// Traffic: every step the driver looks at the other cars in the race (TrafficWatch) and,
/// while one is in its way, sets the avoidance state — the sideways aim shift replacing the
/// wander and the desired-speed factor — which applies while game time is below
/// `m_AvoidOtherCarTime`.
class VehiclAIControl final : public Component, public VehiclAIControlSettings {
public:
    /// The driver is active.
    bool m_Driving = false;
    /// The point the car chases.
    Ref<SceneObject> m_Target;
    /// Stop driving once the aim point is within m_ReachTargetThreshold.
    bool m_StopWhenTargetReached = false;
    /// Look out for other cars (off: the driver follows its target through anything).
    bool m_AvoidOtherCars = true;
    /// Sideways aim shift of a pass at its narrowest, world units.
    float m_AvoidSideStep = 3.0f;
    /// How fast the sideways aim shift moves while passing, world units per second.
    float m_AvoidShiftRate = 4.0f;

    /// Finds the controller and body on this object; draws the per-car noise offset (0..100).
    void OnCreated() override;
    /// The driving step.
    void OnPhysicsStep() override;

    /// Chases `target` from the next step on.
    void SetTarget(const Ref<SceneObject>& target);
    /// m_Driving = false.
    void Stop_Driving();
    static constexpr auto kMessages = MessageTable(On<&VehiclAIControl::Stop_Driving>(kStopDriving));

    /// The per-car offset into the wander noise.
    float RandomPerlin() const { return m_RandomPerlin; }

private:
    AiWander Wander() const;
    /// Looks at the traffic and updates the avoidance state for this step.
    void WatchTraffic(const AiCarState& state);

    float m_RandomPerlin = 0.0f;
    Ref<VehicleControl> m_CarController;
    double m_AvoidOtherCarTime = 0.0;
    float m_AvoidOtherCarSlowdown = 0.0f;
    float m_AvoidPathOffset = 0.0f;
    Ref<RigidBody> m_Rigidbody;
    TrafficWatch traffic_;
};

}  // namespace gf
