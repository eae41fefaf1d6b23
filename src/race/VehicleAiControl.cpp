/*
 * Reads the car and its target on each physics step, lets TrafficWatch refresh the avoidance state
 * and hands the computed inputs to the car. That state lives in three members, which Wander packs
 * for the calculations and WatchTraffic writes back.
 */
#include "race/VehicleAiControl.h"

#include "platform/math/Random.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
constexpr float kRandomPerlinRange = 100.0f;
}  // namespace

void VehiclAIControl::OnCreated() {
    m_CarController = Object().GetComponent<VehicleControl>();
    m_RandomPerlin = Context().GetRandom().Value() * kRandomPerlinRange;
    m_Rigidbody = Object().GetComponent<RigidBody>();
}

void VehiclAIControl::OnPhysicsStep() {
    VehicleControl* car = m_CarController.Get();
    if (!car) return;
    const SceneObject* target = m_Target.Get();
    // Stays in place without a target or while not driving, so the car still receives inputs that
    // replace its last ones.
    AiDriveInputs inputs = StoppedAiDrive();
    if (target && m_Driving) {
        const AiCarState state = ReadAiCarState(*car, m_Rigidbody.Get());
        const AiTarget aim = ReadAiTarget(target->GetTransform());
        // Must come before Wander() below, which packs the members this call writes; otherwise the
        // decision would use the previous step's traffic.
        if (m_AvoidOtherCars) WatchTraffic(state);
        inputs = ComputeAiDrive(*this, state, aim, Wander());
    }
    car->Move(inputs.steering, inputs.accel, inputs.footbrake, inputs.handbrake);
    // This step's inputs have already gone out, so braking starts with the next step.
    if (m_StopWhenTargetReached && inputs.reachedTarget) m_Driving = false;
}

AiWander VehiclAIControl::Wander() const {
    // The values are positional, so their order must match AiWander.
    return {GetWorld().GetTime().GameTime(), m_RandomPerlin, m_AvoidOtherCarTime, m_AvoidOtherCarSlowdown,
            m_AvoidPathOffset};
}

void VehiclAIControl::WatchTraffic(const AiCarState& state) {
    // Copied on every step so that changes to the public settings take effect while driving.
    traffic_.sideStep = m_AvoidSideStep;
    traffic_.shiftRate = m_AvoidShiftRate;
    AiWander wander = Wander();
    traffic_.Update(GetWorld(), Object(), state, *this, GetWorld().GetTime().FixedDeltaTime(), wander);
    m_AvoidOtherCarTime = wander.avoidUntil;
    m_AvoidOtherCarSlowdown = wander.avoidSlowdown;
    m_AvoidPathOffset = wander.avoidPathOffset;
}

void VehiclAIControl::SetTarget(const Ref<SceneObject>& target) {
    m_Target = target;
    m_Driving = true;
}

void VehiclAIControl::Stop_Driving() { m_Driving = false; }

}  // namespace gf
