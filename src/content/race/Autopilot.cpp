#include "content/race/Autopilot.h"

#include "content/hud/GameplayHud.h"
#include "platform/math/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "vehicle/VehicleControl.h"

namespace gf {

void Autopilot::OnCreated() {
    fingers_ = std::make_unique<PointerDriver>(GetWorld());
    car_ = Ref<VehicleControl>(Object().GetComponent<VehicleControl>());
    randomPerlin_ = GlobalRandom().Range(0.0f, 100.0f);
}

void Autopilot::OnDisabled() {
    for (const char* path : {hud::kThrottle, hud::kReverse, hud::kSteerLeft, hud::kSteerRight}) Hold(path, false);
}

void Autopilot::OnUpdate() {
    VehicleControl* car = car_.Get();
    if (!car || !target || !car->activeControl) return;
    AiWander wander;
    wander.time = GetWorld().GetTime().GameTime();
    wander.randomPerlin = randomPerlin_;
    const AiDriveInputs decision = ComputeAiDrive(settings, ReadAiCarState(*car, Object().GetComponent<RigidBody>()),
                                                  ReadAiTarget(target->GetTransform()), wander);

    // Steering buttons set full lock; the controller eases toward it, so hold until close.
    const float error = decision.steering - car->steer;
    Hold(hud::kSteerRight, error > kSteerDeadband);
    Hold(hud::kSteerLeft, error < -kSteerDeadband);

    // Throttle as a duty cycle: a button is held in the share of frames the input asks for.
    throttleDebt_ += decision.accel;
    const bool forward = throttleDebt_ > 0.5f;
    const bool backward = throttleDebt_ < -0.5f;
    if (forward) throttleDebt_ -= 1.0f;
    if (backward) throttleDebt_ += 1.0f;
    Hold(hud::kThrottle, forward);
    Hold(hud::kReverse, backward);
}

void Autopilot::Hold(const char* path, bool held) {
    if (!fingers_ || fingers_->IsHolding(path) == held) return;
    if (held) {
        fingers_->Press(path);
    } else {
        fingers_->Release(path);
    }
}

}  // namespace gf
