#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "combat/WeaponBase.h"
#include "platform/physics/RigidBody.h"

namespace gf {

/// Flies a homing missile.
///
/// Start: remembers the start time and removes its object LifeTime seconds later.
/// Physics step (needs a rigid body): velocity = forward × Speed × step length (a speed
/// scaled by the step, so content sets Speed in units per step-second), plus a fresh random
/// jitter within ±Noise per axis; then the speed ramp of MoverBullet.
/// Frame:
///   1. from LifeTime − 0.5 s on, a Damage component on the object is activated (it goes off);
///   2. with a Target: the nose turns toward it by spherical interpolation at frame time ×
///      Damping; a target whose direction falls below TargetLockDirection (dot product with the
///      nose) is dropped and the missile flies on straight;
///   3. with Seeker: the first DurationLock + 1 frames only count; after that, while nothing is
///      locked, the nearest active object with a TargetTag inside the cone (dot ≥
///      TargetLockDirection) and strictly nearer than DistanceLock becomes the Target.
/// Counted in LiveProjectiles while it exists.
class MoverMissile final : public WeaponBase {
public:
    float Damping = 3.0f;
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    float SpeedMult = 1.0f;
    /// Random velocity jitter per axis, per physics step.
    glm::vec3 Noise{20.0f, 20.0f, 20.0f};
    /// Homing cone: minimum dot product between the nose and the direction to the target.
    float TargetLockDirection = 0.5f;
    std::int32_t DistanceLock = 70;
    /// Frames before seeking starts.
    std::int32_t DurationLock = 40;
    bool Seeker = false;
    /// Seconds.
    float LifeTime = 5.0f;

    void OnCreated() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void Seek();

    Ref<RigidBody> body_;  // found at start: the step runs for every missile in flight
    bool locked = false;
    std::int32_t timetorock = 0;
    double timeCount = 0.0;
};

}  // namespace gf
