#include "race/Autopilot.h"

#include <cmath>

#include "core/HudPaths.h"
#include "platform/math/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "race/LevelManager.h"
#include "vehicle/VehicleControl.h"

namespace gf {

void Autopilot::OnCreated() {
    fingers_ = std::make_unique<PointerDriver>(GetWorld());
    // Every widget it will touch gets its slot now, so no press in the race allocates.
    for (const char* path : kControlPaths) fingers_->Prepare(path);
    fingers_->Prepare(hud::kReset);
    car_ = Ref<VehicleControl>(Object().GetComponent<VehicleControl>());
    randomPerlin_ = Context().GetRandom().Range(0.0f, 100.0f);
}

void Autopilot::OnDisabled() { SetControls(false, false, false, false); }

void Autopilot::SetControls(bool right, bool left, bool throttle, bool reverse) {
    // Fingers come off before others go down: letting go of a steering button or pedal zeroes
    // its input, which would cancel a press made earlier in the same frame.
    const std::array<bool, kControlCount> wanted = {right, left, throttle, reverse};
    for (std::size_t control = 0; control < kControlCount; ++control) {
        if (!wanted[control]) Hold(control, false);
    }
    for (std::size_t control = 0; control < kControlCount; ++control) {
        if (wanted[control]) Hold(control, true);
    }
}

void Autopilot::OnUpdate() {
    VehicleControl* car = car_.Get();
    if (!car || !target || !car->activeControl) return;
    // Fingers wait for the race: before it, the briefing and the covers lie over the pedals.
    if (!controller_) controller_ = Ref<LevelManager>(GetWorld().FindComponent<LevelManager>());
    if (controller_ && controller_->Phase() != RacePhase::Racing) {
        // Once the race is decided the driver brakes to a stop instead of coasting on into a wall.
        const bool decided = controller_->Phase() == RacePhase::EndSequence;
        SetControls(false, false, false, decided && car->speed > kStuckSpeed);
        return;
    }
    wander_.time = GetWorld().GetTime().GameTime();
    wander_.randomPerlin = randomPerlin_;
    const AiCarState state = ReadAiCarState(*car, Object().GetComponent<RigidBody>());
    if (watchTraffic) traffic_.Update(GetWorld(), Object(), state, settings, GetWorld().GetTime().DeltaTime(), wander_);
    const AiDriveInputs decision = ComputeAiDrive(settings, state, ReadAiTarget(target->GetTransform()), wander_);

    if (Recover(*car, decision.steering)) return;

    // Steering buttons set full lock; the controller eases toward it, so hold until close.
    // A finger stays on the throttle unless the decision is to brake; letting go of both
    // pedals engages the engine brake, so lifting is kept for real braking.
    const float error = decision.steering - car->steer;
    SetControls(error > kSteerDeadband, error<-kSteerDeadband, decision.accel> kLiftBelow,
                decision.accel < kBrakeBelow);
}

bool Autopilot::Recover(const VehicleControl& car, float steering) {
    const double now = GetWorld().GetTime().GameTime();
    const glm::vec3 position = GetTransform().Position();
    if (now < backOutUntil_) {
        // Reverse out with the wheels turned the other way.
        SetControls(steering <= 0.0f, steering > 0.0f, false, true);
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

void Autopilot::Hold(std::size_t control, bool held) {
    if (!fingers_ || holding_[control] == held) return;
    const char* path = kControlPaths[control];
    if (held) {
        fingers_->Press(path);
    } else {
        fingers_->Release(path);
    }
    // Only these calls change what the fingers hold: asked once here, not every frame.
    holding_[control] = fingers_->IsHolding(path);
}

}  // namespace gf
