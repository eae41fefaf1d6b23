#pragma once

#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/WheelTypes.h"

namespace gf {
class RigidBody;
class WheelCollider;
}  // namespace gf

namespace gf::detail {

struct BodyCore;
class PhysicsScene;

/// The wheel model, run from Bullet's pre-tick for each body that has wheels:
///   1. the body's pending forces (gravity included) are integrated into its velocity, so the
///      tyres see the velocity the step will have;
///   2. each wheel casts for the ground, applies its suspension (spring, damper, bump stop)
///      along the ground normal at the contact, and spins under motor and brake torque;
///   3. a few Gauss–Seidel passes over the wheels solve tyre friction: per axis an implicit
///      impulse J = dt·F(s_free − J·κ) (smallest root, so a slip never overshoots zero),
///      combined in a friction ellipse; a contact slower than kHoldSpeed with the brake on or
///      no drive torque is held still instead, within the same ellipse;
///   4. ground hits, slips and rpm are stored for game code to read after the step.
class WheelSolver {
public:
    /// Below this contact speed (m/s) a braked or undriven wheel holds its contact point.
    static constexpr float kHoldSpeed = 0.2f;
    static constexpr int kFrictionPasses = 4;

    static void Step(BodyCore& core, PhysicsScene& scene, btScalar dt);
    static void SetBody(WheelCollider& wheel, RigidBody* body);

private:
    struct Contact;
    struct Motion;

    /// Sets `contact` up for this step: the wheel's fields and its ground ray.
    static void Aim(Contact& contact, WheelCollider& wheel, PhysicsScene& scene);
    /// Casts among `near`, applies the suspension and spins the wheel; `velocity` and `spin`
    /// are the body's before this step's forces.
    static void Suspend(Contact& contact, Motion& chassis, const BodyCore& core, PhysicsScene& scene,
                        const std::vector<btCollisionObject*>& near, btScalar dt, float restLoad,
                        const btVector3& velocity, const btVector3& spin);
    /// One Gauss–Seidel visit of a grounded wheel; returns the largest impulse change.
    static float SolveFriction(Contact& contact, Motion& chassis);
    static void Finish(const Contact& contact, const Motion& chassis, btScalar dt);
};

}  // namespace gf::detail
