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
    AiDriveInputs inputs = StoppedAiDrive();
    if (target && m_Driving) {
        inputs = ComputeAiDrive(*this, ReadAiCarState(*car, m_Rigidbody.Get()), ReadAiTarget(target->GetTransform()),
                                Wander());
    }
    car->Move(inputs.steering, inputs.accel, inputs.footbrake, inputs.handbrake);
    if (m_StopWhenTargetReached && inputs.reachedTarget) m_Driving = false;
}

AiWander VehiclAIControl::Wander() const {
    return {GetWorld().GetTime().GameTime(), m_RandomPerlin, m_AvoidOtherCarTime, m_AvoidOtherCarSlowdown,
            m_AvoidPathOffset};
}

void VehiclAIControl::SetTarget(const Ref<SceneObject>& target) {
    m_Target = target;
    m_Driving = true;
}

void VehiclAIControl::Stop_Driving() { m_Driving = false; }

}  // namespace gf
