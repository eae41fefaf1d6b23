#include "race/VehicleAiControl.h"

#include <cmath>

#include "core/GameLayers.h"
#include "platform/math/MathUtil.h"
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
    AiDriveInputs inputs = StoppedAiDrive();
    if (target && m_Driving) {
        const AiCarState state = ReadAiCarState(*car, m_Rigidbody.Get());
        const AiTarget aim = ReadAiTarget(target->GetTransform());
        if (m_AvoidOtherCars) WatchTraffic(state);
        inputs = ComputeAiDrive(*this, state, aim, Wander());
    }
    car->Move(inputs.steering, inputs.accel, inputs.footbrake, inputs.handbrake);
    if (m_StopWhenTargetReached && inputs.reachedTarget) m_Driving = false;
}

AiWander VehiclAIControl::Wander() const {
    return {GetWorld().GetTime().GameTime(), m_RandomPerlin, m_AvoidOtherCarTime, m_AvoidOtherCarSlowdown,
            m_AvoidPathOffset};
}

void VehiclAIControl::WatchTraffic(const AiCarState& state) {
    others_.clear();
    for (VehicleControl* other : GetWorld().EachComponent<VehicleControl>()) {
        const SceneObject& object = other->Object();
        if (&object == &Object() || object.Layer() == layers::kRetiredCar) continue;
        const RigidBody* body = object.GetComponent<RigidBody>();
        others_.push_back({object.GetTransform().Position(), body ? body->Velocity() : glm::vec3(0.0f)});
    }
    const AiAvoidance avoid = AvoidOtherCars(state, others_, m_AvoidSideStep);
    const double now = GetWorld().GetTime().GameTime();
    const float step = GetWorld().GetTime().FixedDeltaTime();
    const float wander = LateralWander(*this, {now, m_RandomPerlin, 0.0, 0.0f, 0.0f});
    const bool avoiding = now < m_AvoidOtherCarTime;
    const float from = avoiding ? m_AvoidPathOffset : wander;
    const float goal = avoid.active && avoid.sideChosen ? avoid.pathOffset : (avoid.active ? from : wander);
    m_AvoidPathOffset = MoveTowards(from, goal, m_AvoidShiftRate * step);
    // Still easing back to the wander after a pass: hold the shift, at full speed.
    const bool easingBack = !avoid.active && std::abs(m_AvoidPathOffset - wander) > m_AvoidShiftRate * step;
    if (!avoid.active && !easingBack) return;
    m_AvoidOtherCarSlowdown = avoid.active ? avoid.slowdown : 1.0f;
    m_AvoidOtherCarTime = now + step;
}

void VehiclAIControl::SetTarget(const Ref<SceneObject>& target) {
    m_Target = target;
    m_Driving = true;
}

void VehiclAIControl::Stop_Driving() { m_Driving = false; }

}  // namespace gf
