#include "content/race/Autopilot.h"

#include <cmath>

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

    if (Recover(*car, decision.steering)) return;

    // Steering buttons set full lock; the controller eases toward it, so hold until close.
    const float error = decision.steering - car->steer;
    Hold(hud::kSteerRight, error > kSteerDeadband);
    Hold(hud::kSteerLeft, error < -kSteerDeadband);

    // A finger stays on the throttle unless the decision is to brake; letting go of both
    // pedals engages the engine brake, so lifting is kept for real braking.
    Hold(hud::kThrottle, decision.accel > kLiftBelow);
    Hold(hud::kReverse, decision.accel < kBrakeBelow);
}

bool Autopilot::Recover(const VehicleControl& car, float steering) {
    const double now = GetWorld().GetTime().GameTime();
    const glm::vec3 position = GetTransform().Position();
    if (now < backOutUntil_) {
        // Reverse out with the wheels turned the other way.
        Hold(hud::kThrottle, false);
        Hold(hud::kReverse, true);
        Hold(hud::kSteerLeft, steering > 0.0f);
        Hold(hud::kSteerRight, steering <= 0.0f);
        return true;
    }
    // Getting well away from where it got stuck ends the trouble.
    if (glm::length(position - stuckAt_) > kEscapeDistance) attempts_ = 0;
    if (std::abs(car.speed) >= kStuckSpeed || GetWorld().GetTime().TimeScale() == 0.0f) {
        stuckSince_ = -1.0;
        return false;
    }
    if (stuckSince_ < 0.0) stuckSince_ = now;
    if (now - stuckSince_ < kStuckSeconds) return false;
    // Stuck: first a tap on reset, then back out, alternating until the car gets away.
    if (attempts_ == 0) stuckAt_ = position;
    if (attempts_++ % 2 == 0) {
        fingers_->Click(hud::kReset);
    } else {
        backOutUntil_ = now + kBackOutSeconds;
    }
    stuckSince_ = now;
    return false;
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
