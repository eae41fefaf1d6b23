#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics/BodyCore.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Lanes.h"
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

/// 1/m along `dir` at `rel` from the centre of mass, of a body with these mass properties.
float InvMassAlong(btScalar invMass, const LaneMatrix& invInertia, Lanes rel, Lanes dir) {
    const Lanes arm = Cross(rel, dir);
    return invMass + Dot(arm, invInertia * arm);
}

/// glm::angleAxis(radians(degrees), +Y), skipping the sine and cosine of no turn (a rear wheel's,
/// or a front wheel's held straight): those are exact, sin(±0) = ±0 and cos(±0) = 1.
glm::quat TurnAboutY(float degrees) {
    const float angle = glm::radians(degrees);
    const float half = angle * 0.5f;
    if (half == 0.0f) return {1.0f, glm::vec3(0, 1, 0) * half};
    return glm::angleAxis(angle, glm::vec3(0, 1, 0));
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

/// The chassis's velocities, held here through the wheel step and written back once at its end:
/// the wheels push the chassis some twenty times a step, each push Bullet's own impulse
/// arithmetic (btRigidBody::applyImpulse) on mass properties that stay fixed in the step.
struct WheelSolver::Motion {
    Lanes linear, angular;
    const btVector3& centre;
    LaneMatrix invInertia;
    Lanes linearFactor, angularFactor;
    btScalar invMass;
    bool freeAxes;  // no axis locked: both factors are (1, 1, 1)

    /// The body's velocity with its pending forces (gravity included) turned into velocity now,
    /// as Bullet would add them later in this step; the forces are cleared.
    Motion(btRigidBody& body, btScalar dt)
        : linear(LanesOf(body.getLinearVelocity() + body.getTotalForce() * (body.getInvMass() * dt))),
          angular(LanesOf(body.getAngularVelocity() + body.getInvInertiaTensorWorld() * body.getTotalTorque() * dt)),
          centre(body.getCenterOfMassPosition()), invInertia(body.getInvInertiaTensorWorld()),
          linearFactor(LanesOf(body.getLinearFactor())), angularFactor(LanesOf(body.getAngularFactor())),
          invMass(body.getInvMass()),
          freeAxes(body.getLinearFactor() == btVector3(1, 1, 1) && body.getAngularFactor() == btVector3(1, 1, 1)) {
        body.clearForces();
    }

    Lanes VelocityAt(Lanes rel) const { return linear + Cross(angular, rel); }
    /// btRigidBody::applyImpulse of a body with mass (factors of one multiply nothing away).
    [[gnu::always_inline]] void Push(Lanes impulse, Lanes rel) {
        if (freeAxes) {
            linear += impulse * Splat(invMass);
            angular += invInertia * Cross(rel, impulse);
        } else {
            linear += impulse * linearFactor * Splat(invMass);
            angular += invInertia * Cross(rel, impulse * linearFactor) * angularFactor;
        }
    }
    float InvMassAlong(Lanes rel, Lanes dir) const { return detail::InvMassAlong(invMass, invInertia, rel, dir); }
    void WriteBack(btRigidBody& body) const {
        body.setLinearVelocity(VectorOf(linear));
        body.setAngularVelocity(VectorOf(angular));
    }
};

struct WheelSolver::Contact {
    WheelCollider* wheel = nullptr;
    WheelParams params{};
    // The ground ray: from the wheel centre at full compression down the mount's −Y.
    glm::quat mount{1, 0, 0, 0};
    btVector3 rayFrom, rayTo;
    std::uint32_t mask = 0;
    bool grounded = false;
    btVector3 point, relGround;
    Lanes normal, forward, side, relBody;
    btRigidBody* ground = nullptr;
    btRigidBody* pushedGround = nullptr;  // the ground when it is a body with mass
    Collider* collider = nullptr;
    float load = 0.0f;
    float invMassX = 0.0f, invMassY = 0.0f;
    // Fixed for the step: slip removed per unit impulse on each axis, the curves' scale (step,
    // load and ground grip), the friction ellipse's axes and the tyre solve of each axis.
    float kappaX = 0.0f, kappaY = 0.0f;
    float scale = 0.0f;
    float peakX = 0.0f, peakY = 0.0f;
    TyreAxis axisX, axisY;
    float jx = 0.0f, jy = 0.0f;
    bool hold = false;

    Lanes RelativeVelocity(const Motion& chassis) const {
        Lanes v = chassis.VelocityAt(relBody);
        if (ground) v -= LanesOf(ground->getVelocityInLocalPoint(relGround));
        return v;
    }
    /// 1/m along `dir` of the chassis and the ground together.
    float InvMassAlong(const Motion& chassis, Lanes dir) const {
        return chassis.InvMassAlong(relBody, dir) +
               (ground ? detail::InvMassAlong(ground->getInvMass(), LaneMatrix(ground->getInvInertiaTensorWorld()),
                                              LanesOf(relGround), dir)
                       : 0.0f);
    }
    [[gnu::always_inline]] void Push(Motion& chassis, Lanes impulse) const {
        chassis.Push(impulse, relBody);
        if (pushedGround) {
            pushedGround->applyImpulse(-VectorOf(impulse), relGround);
            pushedGround->activate();
        }
    }
};

void WheelSolver::SetBody(WheelCollider& wheel, RigidBody* body) {
    wheel.body_ = body;
    wheel.grounded_ = false;
    wheel.compression_ = 0.0f;
}

void WheelSolver::Step(BodyCore& core, PhysicsScene& scene, btScalar dt) {
    btRigidBody& body = *core.body;
    if (body.getInvMass() <= 0.0f) {
        for (WheelCollider* wheel : core.wheels) wheel->grounded_ = false;
        return;
    }
    // The dampers see the velocity the body has now; the tyres see it with this step's forces.
    const btVector3 velocity = body.getLinearVelocity();
    const btVector3 spin = body.getAngularVelocity();
    Motion chassis(body, dt);
    const float weight = scene.Dynamics().getGravity().length() / chassis.invMass;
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
    contacts.resize(core.wheels.size());
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        Contact& c = contacts[i];
        Aim(c, *core.wheels[i], scene);
        // btVector3::setMin and setMax, lane by lane (std::min and std::max choose alike).
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(std::min(low[axis], c.rayFrom[axis]), c.rayTo[axis]);
            high[axis] = std::max(std::max(high[axis], c.rayFrom[axis]), c.rayTo[axis]);
        }
        mask |= c.mask;
    }
    scene.GatherNear(low, high, mask, &core.component, near);
    for (Contact& contact : contacts) Suspend(contact, chassis, core, scene, near, dt, restLoad, velocity, spin);
    for (int pass = 0; pass < kFrictionPasses; ++pass) {
        float largest = 0.0f;
        for (Contact& contact : contacts) {
            if (contact.grounded) largest = std::max(largest, SolveFriction(contact, chassis));
        }
        if (largest < kConverged) break;
    }
    for (const Contact& contact : contacts) Finish(contact, chassis, dt);
    chassis.WriteBack(body);
}

void WheelSolver::Aim(Contact& c, WheelCollider& wheel, PhysicsScene& scene) {
    c.wheel = &wheel;
    c.params = ReadParams(wheel);
    const Transform& mount = wheel.Object().GetTransform();
    c.mount = mount.Rotation();
    c.rayFrom = ToBt(mount.Position());
    c.rayTo = c.rayFrom - ToBt(c.mount * glm::vec3(0, 1, 0)) * (c.params.travel + c.params.radius);
    c.mask = scene.Filter().LayerMask(wheel.Object().Layer());
    // What the cast and the friction solve fill in.
    c.grounded = false;
    c.ground = nullptr;
    c.pushedGround = nullptr;
    c.collider = nullptr;
    c.load = 0.0f;
    c.jx = 0.0f;
    c.jy = 0.0f;
    c.hold = false;
}

void WheelSolver::Suspend(Contact& c, Motion& chassis, const BodyCore& core, PhysicsScene& scene,
                          const std::vector<btCollisionObject*>& near, btScalar dt, float restLoad,
                          const btVector3& velocity, const btVector3& spin) {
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
    const btVector3 normal = ToBt(hit.normal).normalized();
    c.normal = LanesOf(normal);
    c.collider = hit.collider;
    if (hit.rigidBody && hit.rigidBody->Core()) c.ground = hit.rigidBody->Core()->body.get();
    if (c.ground && c.ground->getInvMass() > 0.0f) c.pushedGround = c.ground;
    const btVector3 relBody = c.point - chassis.centre;
    c.relBody = LanesOf(relBody);
    c.relGround = c.ground ? c.point - c.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);

    const float overrun = reach - hit.distance;
    const float compression = std::clamp(overrun, 0.0f, p.travel);
    wheel.compression_ = compression;
    btVector3 pointVelocity = velocity + spin.cross(relBody);
    if (c.ground) pointVelocity -= c.ground->getVelocityInLocalPoint(c.relGround);
    const float compressionSpeed = -pointVelocity.dot(normal);
    float force = std::max(0.0f, p.spring * (compression - p.target * p.travel) + p.damper * compressionSpeed);
    c.Push(chassis, c.normal * Splat(force * dt));

    if (overrun > p.travel) {
        // Bump stop: no further approach, and the overrun is pushed out over a few steps.
        const float invMassN = c.InvMassAlong(chassis, c.normal);
        const float wanted = kBumpStopRecovery * (overrun - p.travel) / dt;
        const float approach = Dot(c.RelativeVelocity(chassis), c.normal);
        if (approach < wanted && invMassN > 0.0f) {
            const float impulse = (wanted - approach) / invMassN;
            c.Push(chassis, c.normal * Splat(impulse));
            force += impulse / dt;
        }
    }

    const glm::quat steered = c.mount * TurnAboutY(p.steer);
    const btVector3 heading = ToBt(steered * glm::vec3(0, 0, 1));
    const btVector3 forward = heading - normal * heading.dot(normal);
    if (forward.length2() < 1e-8f) return;  // wheel facing straight into the ground
    const btVector3 rolling = forward.normalized();
    c.forward = LanesOf(rolling);
    c.side = LanesOf(normal.cross(rolling));
    c.invMassX = c.InvMassAlong(chassis, c.forward);
    c.invMassY = c.InvMassAlong(chassis, c.side);
    c.load = force;
    // The ground's grip scales both friction curves (and so the friction ellipse).
    const float grip = c.collider ? c.collider->Grip() : 1.0f;
    c.scale = dt * std::clamp(force / restLoad, 0.0f, 2.0f) * grip;
    c.kappaX = c.invMassX + p.radius * p.radius / p.inertia;
    c.kappaY = c.invMassY;
    c.peakX = c.scale * wheel.forwardFriction.Peak();
    c.peakY = c.scale * wheel.sidewaysFriction.Peak();
    if (p.brake > 0.0f || p.motor == 0.0f) {
        const btVector3 v = VectorOf(c.RelativeVelocity(chassis));
        const btVector3 planar = v - normal * v.dot(normal);
        c.hold = planar.length() < kHoldSpeed;
    }
    if (!c.hold) {
        c.axisX = TyreAxis(c.kappaX, c.scale, wheel.forwardFriction);
        c.axisY = TyreAxis(c.kappaY, c.scale, wheel.sidewaysFriction);
    }
    c.grounded = true;
}

float WheelSolver::SolveFriction(Contact& c, Motion& chassis) {
    WheelCollider& wheel = *c.wheel;
    const Lanes v = c.RelativeVelocity(chassis);
    const float vLong = Dot(v, c.forward);
    const float vLat = Dot(v, c.side);

    float jx, jy;
    if (c.hold) {
        jx = c.jx - vLong / c.invMassX;
        jy = c.jy - vLat / c.invMassY;
    } else {
        const float freeX = wheel.omega_ * c.params.radius - vLong + c.jx * c.kappaX;
        const float freeY = -vLat + c.jy * c.kappaY;
        jx = c.axisX.Impulse(freeX);
        jy = c.axisY.Impulse(freeY);
    }
    const float ellipse = Ellipse(jx, c.peakX) + Ellipse(jy, c.peakY);
    if (ellipse > 1.0f) {
        const float shrink = 1.0f / std::sqrt(ellipse);
        jx *= shrink;
        jy *= shrink;
    }
    const float dJx = jx - c.jx;
    const float dJy = jy - c.jy;
    c.Push(chassis, c.forward * Splat(dJx) + c.side * Splat(dJy));
    if (!c.hold) wheel.omega_ -= dJx * c.params.radius / c.params.inertia;
    c.jx = jx;
    c.jy = jy;
    return std::max(std::fabs(dJx), std::fabs(dJy));
}

void WheelSolver::Finish(const Contact& c, const Motion& chassis, btScalar dt) {
    WheelCollider& wheel = *c.wheel;
    const WheelParams& p = c.params;
    wheel.grounded_ = c.grounded;
    if (c.grounded) {
        const Lanes v = c.RelativeVelocity(chassis);
        const float vLong = Dot(v, c.forward);
        if (c.hold) wheel.omega_ = vLong / p.radius;
        WheelHit& hit = wheel.hit_;
        hit.point = ToGlm(c.point);
        hit.normal = ToGlm(VectorOf(c.normal));
        hit.forwardDir = ToGlm(VectorOf(c.forward));
        hit.sidewaysDir = ToGlm(VectorOf(c.side));
        // A handle is made (and its token shared) only when the ground changes.
        if (hit.collider.Get() != c.collider) hit.collider = c.collider;
        hit.force = c.load;
        hit.forwardSlip = vLong - wheel.omega_ * p.radius;
        hit.sidewaysSlip = Dot(v, c.side);
    }
    if (!std::isfinite(wheel.omega_)) wheel.omega_ = 0.0f;
    const float turned = glm::degrees(wheel.omega_ * dt);
    wheel.spinDegrees_ = std::fmod(wheel.spinDegrees_ + turned, 360.0f);
}

}  // namespace gf::detail
