#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics/BodyCore.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TyreImpulse.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gf::detail {

/// A wheel's fields made safe for the step.
struct WheelParams {
    float radius, travel, inertia, spring, damper, target, motor, brake, steer;
};

namespace {

/// Friction passes stop early once no impulse changes by more than this (N·s).
constexpr float kConverged = 1e-3f;
/// Fraction of a bump-stop overrun pushed out per step.
constexpr float kBumpStopRecovery = 0.2f;

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

WheelParams ReadParams(const WheelCollider& wheel) {
    WheelParams p;
    p.radius = std::max(Finite(wheel.radius, 0.5f), 0.05f);
    p.travel = std::clamp(Finite(wheel.suspensionDistance, 0.3f), 0.0f, 5.0f);
    const float derived = 0.5f * std::max(Finite(wheel.mass, 20.0f), 0.1f) * p.radius * p.radius;
    p.inertia = Finite(wheel.inertia, 0.0f) > 0.0f ? wheel.inertia : derived;
    p.spring = std::max(Finite(wheel.suspensionSpring.spring, 0.0f), 0.0f);
    p.damper = std::max(Finite(wheel.suspensionSpring.damper, 0.0f), 0.0f);
    p.target = std::clamp(Finite(wheel.suspensionSpring.targetPosition, 0.0f), 0.0f, 1.0f);
    p.motor = Finite(wheel.motorTorque, 0.0f);
    p.brake = std::max(Finite(wheel.brakeTorque, 0.0f), 0.0f);
    p.steer = Finite(wheel.steerAngle, 0.0f);
    return p;
}

float InvMassAlong(const btRigidBody* body, const btVector3& rel, const btVector3& dir) {
    if (!body) return 0.0f;
    const btVector3 arm = rel.cross(dir);
    return body->getInvMass() + arm.dot(body->getInvInertiaTensorWorld() * arm);
}

/// The body's pending forces become velocity now; Bullet would add them later in this step.
void IntegratePendingForces(btRigidBody& body, btScalar dt) {
    body.setLinearVelocity(body.getLinearVelocity() + body.getTotalForce() * (body.getInvMass() * dt));
    body.setAngularVelocity(body.getAngularVelocity() + body.getInvInertiaTensorWorld() * body.getTotalTorque() * dt);
    body.clearForces();
}

/// An axis's share of the friction ellipse: (j / peak)², any impulse against a zero peak fills it.
float Ellipse(float j, float peak) {
    if (peak > 0.0f) return (j / peak) * (j / peak);
    return j != 0.0f ? 1e9f : 0.0f;
}

/// The brake: an angular impulse of at most torque·dt toward zero spin, never past it.
float ApplyBrake(float omega, float brakeTorque, float inertia, btScalar dt) {
    const float limit = brakeTorque * dt / inertia;
    return std::fabs(omega) <= limit ? 0.0f : omega - std::copysign(limit, omega);
}

}  // namespace

struct WheelSolver::Contact {
    WheelCollider* wheel = nullptr;
    WheelParams params{};
    // The ground ray: from the wheel centre at full compression down the mount's −Y.
    glm::quat mount{1, 0, 0, 0};
    btVector3 rayFrom, rayTo;
    std::uint32_t mask = 0;
    bool grounded = false;
    btVector3 point, normal, forward, side;
    btVector3 relBody, relGround;
    btRigidBody* ground = nullptr;
    Collider* collider = nullptr;
    float load = 0.0f;
    float invMassX = 0.0f, invMassY = 0.0f;
    // Fixed for the step: slip removed per unit impulse on each axis, the curves' scale (step,
    // load and ground grip) and the friction ellipse's axes.
    float kappaX = 0.0f, kappaY = 0.0f;
    float scale = 0.0f;
    float peakX = 0.0f, peakY = 0.0f;
    float jx = 0.0f, jy = 0.0f;
    bool hold = false;

    btVector3 RelativeVelocity(const btRigidBody& chassis) const {
        btVector3 v = chassis.getVelocityInLocalPoint(relBody);
        if (ground) v -= ground->getVelocityInLocalPoint(relGround);
        return v;
    }
    void Push(btRigidBody& chassis, const btVector3& impulse) const {
        chassis.applyImpulse(impulse, relBody);
        if (ground && ground->getInvMass() > 0.0f) {
            ground->applyImpulse(-impulse, relGround);
            ground->activate();
        }
    }
};

void WheelSolver::SetBody(WheelCollider& wheel, RigidBody* body) {
    wheel.body_ = body;
    wheel.grounded_ = false;
    wheel.compression_ = 0.0f;
}

void WheelSolver::Step(BodyCore& core, PhysicsScene& scene, btScalar dt) {
    btRigidBody& chassis = *core.body;
    if (chassis.getInvMass() <= 0.0f) {
        for (WheelCollider* wheel : core.wheels) wheel->grounded_ = false;
        return;
    }
    // The dampers see the velocity the body has now; the tyres see it with this step's forces.
    const btVector3 velocity = chassis.getLinearVelocity();
    const btVector3 spin = chassis.getAngularVelocity();
    IntegratePendingForces(chassis, dt);
    const float weight = scene.Dynamics().getGravity().length() / chassis.getInvMass();
    const float restLoad = std::max(weight / static_cast<float>(core.wheels.size()), 1.0f);

    // One broadphase walk for the box around all the body's wheel rays; each ray then tests
    // only the objects found there.
    static thread_local std::vector<Contact> contacts;
    // Kept from step to step, with room for a crowded spot from the first step on.
    static thread_local std::vector<btCollisionObject*> near = [] {
        std::vector<btCollisionObject*> room;
        room.reserve(64);
        return room;
    }();
    contacts.clear();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    std::uint32_t mask = 0;
    for (WheelCollider* wheel : core.wheels) {
        const Contact& c = contacts.emplace_back(Aim(*wheel, scene));
        for (const btVector3& end : {c.rayFrom, c.rayTo}) {
            low.setMin(end);
            high.setMax(end);
        }
        mask |= c.mask;
    }
    scene.GatherNear(low, high, mask, &core.component, near);
    for (Contact& contact : contacts) Suspend(contact, core, scene, near, dt, restLoad, velocity, spin);
    for (int pass = 0; pass < kFrictionPasses; ++pass) {
        float largest = 0.0f;
        for (Contact& contact : contacts) {
            if (contact.grounded) largest = std::max(largest, SolveFriction(contact, chassis));
        }
        if (largest < kConverged) break;
    }
    for (Contact& contact : contacts) Finish(contact, chassis, dt);
}

WheelSolver::Contact WheelSolver::Aim(WheelCollider& wheel, PhysicsScene& scene) {
    Contact c;
    c.wheel = &wheel;
    c.params = ReadParams(wheel);
    const Transform& mount = wheel.Object().GetTransform();
    c.mount = mount.Rotation();
    c.rayFrom = ToBt(mount.Position());
    c.rayTo = c.rayFrom - ToBt(c.mount * glm::vec3(0, 1, 0)) * (c.params.travel + c.params.radius);
    c.mask = scene.Filter().LayerMask(wheel.Object().Layer());
    return c;
}

void WheelSolver::Suspend(Contact& c, BodyCore& core, PhysicsScene& scene,
                          const std::vector<btCollisionObject*>& near, btScalar dt, float restLoad,
                          const btVector3& velocity, const btVector3& spin) {
    btRigidBody& chassis = *core.body;
    WheelCollider& wheel = *c.wheel;
    const WheelParams& p = c.params;

    wheel.omega_ += p.motor * dt / p.inertia;
    wheel.omega_ = ApplyBrake(wheel.omega_, p.brake, p.inertia, dt);

    const float reach = p.travel + p.radius;
    const auto ground = scene.RaycastAmong(near, c.rayFrom, c.rayTo, c.mask, &core.component);
    if (!ground) {
        wheel.compression_ = 0.0f;
        return;
    }
    const RaycastHit& hit = *ground;
    c.point = ToBt(hit.point);
    c.normal = ToBt(hit.normal).normalized();
    c.collider = hit.collider;
    if (hit.rigidBody && hit.rigidBody->Core()) c.ground = hit.rigidBody->Core()->body.get();
    c.relBody = c.point - chassis.getCenterOfMassPosition();
    c.relGround = c.ground ? c.point - c.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);

    const float overrun = reach - hit.distance;
    const float compression = std::clamp(overrun, 0.0f, p.travel);
    wheel.compression_ = compression;
    btVector3 pointVelocity = velocity + spin.cross(c.relBody);
    if (c.ground) pointVelocity -= c.ground->getVelocityInLocalPoint(c.relGround);
    const float compressionSpeed = -pointVelocity.dot(c.normal);
    float force = std::max(0.0f, p.spring * (compression - p.target * p.travel) + p.damper * compressionSpeed);
    c.Push(chassis, c.normal * (force * dt));

    if (overrun > p.travel) {
        // Bump stop: no further approach, and the overrun is pushed out over a few steps.
        const float invMassN =
            InvMassAlong(&chassis, c.relBody, c.normal) + InvMassAlong(c.ground, c.relGround, c.normal);
        const float wanted = kBumpStopRecovery * (overrun - p.travel) / dt;
        const float approach = c.RelativeVelocity(chassis).dot(c.normal);
        if (approach < wanted && invMassN > 0.0f) {
            const float impulse = (wanted - approach) / invMassN;
            c.Push(chassis, c.normal * impulse);
            force += impulse / dt;
        }
    }

    const glm::quat steered = c.mount * glm::angleAxis(glm::radians(p.steer), glm::vec3(0, 1, 0));
    const btVector3 heading = ToBt(steered * glm::vec3(0, 0, 1));
    btVector3 forward = heading - c.normal * heading.dot(c.normal);
    if (forward.length2() < 1e-8f) return;  // wheel facing straight into the ground
    c.forward = forward.normalized();
    c.side = c.normal.cross(c.forward);
    c.invMassX = InvMassAlong(&chassis, c.relBody, c.forward) + InvMassAlong(c.ground, c.relGround, c.forward);
    c.invMassY = InvMassAlong(&chassis, c.relBody, c.side) + InvMassAlong(c.ground, c.relGround, c.side);
    c.load = force;
    // The ground's grip scales both friction curves (and so the friction ellipse).
    const float grip = c.collider ? c.collider->Grip() : 1.0f;
    c.scale = dt * std::clamp(force / restLoad, 0.0f, 2.0f) * grip;
    c.kappaX = c.invMassX + p.radius * p.radius / p.inertia;
    c.kappaY = c.invMassY;
    c.peakX = c.scale * wheel.forwardFriction.Peak();
    c.peakY = c.scale * wheel.sidewaysFriction.Peak();
    const btVector3 v = c.RelativeVelocity(chassis);
    const btVector3 planar = v - c.normal * v.dot(c.normal);
    c.hold = planar.length() < kHoldSpeed && (p.brake > 0.0f || p.motor == 0.0f);
    c.grounded = true;
}

float WheelSolver::SolveFriction(Contact& c, btRigidBody& chassis) {
    WheelCollider& wheel = *c.wheel;
    const btVector3 v = c.RelativeVelocity(chassis);
    const float vLong = v.dot(c.forward);
    const float vLat = v.dot(c.side);

    float jx, jy;
    if (c.hold) {
        jx = c.jx - vLong / c.invMassX;
        jy = c.jy - vLat / c.invMassY;
    } else {
        const float freeX = wheel.omega_ * c.params.radius - vLong + c.jx * c.kappaX;
        const float freeY = -vLat + c.jy * c.kappaY;
        jx = SolveTyreImpulse(freeX, c.kappaX, c.scale, wheel.forwardFriction);
        jy = SolveTyreImpulse(freeY, c.kappaY, c.scale, wheel.sidewaysFriction);
    }
    const float ellipse = Ellipse(jx, c.peakX) + Ellipse(jy, c.peakY);
    if (ellipse > 1.0f) {
        const float shrink = 1.0f / std::sqrt(ellipse);
        jx *= shrink;
        jy *= shrink;
    }
    const float dJx = jx - c.jx;
    const float dJy = jy - c.jy;
    c.Push(chassis, c.forward * dJx + c.side * dJy);
    if (!c.hold) wheel.omega_ -= dJx * c.params.radius / c.params.inertia;
    c.jx = jx;
    c.jy = jy;
    return std::max(std::fabs(dJx), std::fabs(dJy));
}

void WheelSolver::Finish(Contact& c, btRigidBody& chassis, btScalar dt) {
    WheelCollider& wheel = *c.wheel;
    const WheelParams& p = c.params;
    wheel.grounded_ = c.grounded;
    if (c.grounded) {
        const btVector3 v = c.RelativeVelocity(chassis);
        const float vLong = v.dot(c.forward);
        if (c.hold) wheel.omega_ = vLong / p.radius;
        WheelHit& hit = wheel.hit_;
        hit.point = ToGlm(c.point);
        hit.normal = ToGlm(c.normal);
        hit.forwardDir = ToGlm(c.forward);
        hit.sidewaysDir = ToGlm(c.side);
        hit.collider = c.collider;
        hit.force = c.load;
        hit.forwardSlip = vLong - wheel.omega_ * p.radius;
        hit.sidewaysSlip = v.dot(c.side);
    }
    if (!std::isfinite(wheel.omega_)) wheel.omega_ = 0.0f;
    const float turned = glm::degrees(wheel.omega_ * dt);
    wheel.spinDegrees_ = std::fmod(wheel.spinDegrees_ + turned, 360.0f);
}

}  // namespace gf::detail
