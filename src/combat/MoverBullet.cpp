/*
 * Moves a bullet each physics step, either steering its velocity or following it, and keeps the
 * live count balanced through creation and destruction.
 */
#include "combat/MoverBullet.h"

#include <glm/geometric.hpp>

#include "combat/LiveProjectiles.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

namespace gf {

void RampSpeed(float& speed, float speedMax, float gainPerSecond, float dt) {
    // The result is not capped: at 79.5 with a maximum of 80, a gain of 1 gives 80.5, and then the
    // ramp stops.
    if (speed < speedMax) speed += gainPerSecond * dt;
}

void MoverBullet::OnCreated() { LiveProjectiles::Change(GetWorld(), +1); }

void MoverBullet::OnDestroyed() { LiveProjectiles::Change(GetWorld(), -1); }

void MoverBullet::OnStart() {
    body_ = Object().GetComponent<RigidBody>();
    GetWorld().Destroy(Object(), static_cast<double>(Lifetime));
}

void MoverBullet::OnPhysicsStep() {
    RigidBody* body = body_.Get();
    if (!body) return;
    if (RigidbodyProjectile) {
        const glm::vec3 velocity = body->Velocity();
        // A velocity near zero has no usable direction, so the old facing stays.
        if (glm::dot(velocity, velocity) > 1e-8f) GetTransform().SetForward(velocity);
    } else {
        body->SetVelocity(GetTransform().Forward() * Speed);
    }
    RampSpeed(Speed, SpeedMax, SpeedMult, GetWorld().GetTime().DeltaTime());
}

}  // namespace gf
