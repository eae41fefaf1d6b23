/*
 * Flies a missile that can home in on a target and goes off shortly before its lifetime ends.
 * Physics steps push it along its forward axis, while frame updates turn that axis toward Target,
 * so steering reaches the velocity at the next step. Seek fills Target when it is empty, and
 * OnUpdate clears it once the missile no longer faces it closely enough.
 */
#include "combat/MoverMissile.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/Damage.h"
#include "combat/LiveProjectiles.h"
#include "combat/MoverBullet.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {

// The seeking search starts from 2^31, so every candidate inside the range is nearer.
constexpr float kFarAway = 2147483648.0f;

void MoverMissile::OnCreated() { LiveProjectiles::Change(GetWorld(), +1); }

void MoverMissile::OnDestroyed() { LiveProjectiles::Change(GetWorld(), -1); }

void MoverMissile::OnStart() {
    timeCount = GetWorld().GetTime().GameTime();
    body_ = Object().GetComponent<RigidBody>();
    GetWorld().Destroy(Object(), static_cast<double>(LifeTime));
}

void MoverMissile::OnPhysicsStep() {
    RigidBody* body = body_.Get();
    if (!body) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    Random& random = Context().GetRandom();
    // Drawn one per statement to keep the order of random numbers fixed across the axes.
    const float jitterX = random.Range(-Noise.x, Noise.x);
    const float jitterY = random.Range(-Noise.y, Noise.y);
    const float jitterZ = random.Range(-Noise.z, Noise.z);
    const glm::vec3 jitter(jitterX, jitterY, jitterZ);
    // Speed is scaled by the step time here, unlike in MoverBullet: 4000 with a 0.02 s step gives
    // a velocity of 80 before jitter.
    body->SetVelocity(GetTransform().Forward() * Speed * dt + jitter);
    RampSpeed(Speed, SpeedMax, SpeedMult, dt);
}

void MoverMissile::OnUpdate() {
    const Time& time = GetWorld().GetTime();
    // Half a second ahead of the removal set in OnStart, so a LifeTime of 5 goes off at 4.5 s.
    // Later frames may call Active again, which its own flag ignores.
    if (time.GameTime() >= timeCount + LifeTime - 0.5) {
        if (auto* damage = Object().GetComponent<Damage>()) damage->Active();
    }
    Transform& transform = GetTransform();
    if (SceneObject* target = Target.Get()) {
        const glm::vec3 toTarget = target->GetTransform().Position() - transform.Position();
        const glm::quat aim = LookRotation(toTarget);
        transform.SetRotation(glm::slerp(transform.Rotation(), aim, Clamp01(time.DeltaTime() * Damping)));
        // Tested after this frame's turn, so a target just outside the limit can still be kept if
        // the turn brings it back in.
        if (glm::dot(glm::normalize(toTarget), transform.Forward()) < TargetLockDirection) Target = nullptr;
    }
    if (Seeker) Seek();
}

void MoverMissile::Seek() {
    // This counts updates, not seconds: from 0 with a DurationLock of 30, 31 calls only count and
    // the 32nd searches.
    if (timetorock <= DurationLock) {
        ++timetorock;
        return;
    }
    if (!locked && !Target) {
        const Transform& transform = GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::vec3 forward = transform.Forward();
        // Set once for all tags, so the nearest match overall wins, whatever the order of
        // TargetTag.
        float best = kFarAway;
        for (const std::string& tag : TargetTag) {
            for (SceneObject* candidate : GetWorld().EachWithTag(tag)) {
                const glm::vec3 offset = candidate->GetTransform().Position() - position;
                const float distance = glm::length(offset);
                // Skips a candidate at the same position, which would make the division below 0 /
                // 0.
                if (distance <= 0.0f) continue;
                const float facing = glm::dot(offset / distance, forward);
                if (facing >= TargetLockDirection && distance < static_cast<float>(DistanceLock)) {
                    locked = true;
                    if (distance < best) {
                        Target = candidate;
                        best = distance;
                    }
                }
            }
        }
    }
    // Releases the lock once the target is gone, so the next update can search again without
    // repeating the initial delay.
    if (!Target) locked = false;
}

}  // namespace gf
