#pragma once

#include <cstdint>

#include "combat/WeaponBase.h"
#include "platform/physics/RigidBody.h"

namespace gf {

/// Flies a straight shot. It removes its object `Lifetime` seconds after it starts. Every
/// physics step, when the object has a rigid body: with RigidbodyProjectile it faces along its
/// velocity (gravity and collisions fly it); without, its velocity is forward × Speed. Speed
/// then gains SpeedMult per second while below SpeedMax (it may end above SpeedMax by less
/// than one step's gain). Counted in LiveProjectiles while it exists.
class MoverBullet final : public WeaponBase {
public:
    /// Seconds until the object removes itself.
    std::int32_t Lifetime = 0;
    float Speed = 80.0f;
    float SpeedMax = 80.0f;
    /// Speed gain per second.
    float SpeedMult = 1.0f;

    void OnCreated() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    Ref<RigidBody> body_;  // found at start: the step runs for every bullet in flight
};

/// Speed += gain × dt while speed is below max: the shared ramp of bullets and missiles.
void RampSpeed(float& speed, float speedMax, float gainPerSecond, float dt);

}  // namespace gf
