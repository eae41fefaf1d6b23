/*
 * Runs a projectile's end: a timer or an accepted contact leads to Active, which spawns the
 * effect, applies any blast and schedules the removal. OnStart records the time the timer counts
 * from and keeps the projectile from colliding with its shooter. The activated_ flag is shared by
 * both triggers, so whichever comes first wins.
 */
#include "combat/Damage.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Collision.h"
#include "platform/scene/World.h"

namespace gf {

void Damage::OnStart() {
    World& world = GetWorld();
    // Taken before the early return below, because the timer needs it even when there is no owner
    // to ignore.
    timetemp = world.GetTime().GameTime();
    SceneObject* owner = Owner.Get();
    auto* physics = world.GetService<PhysicsWorld>();
    Collider* own = Object().GetComponent<Collider>();
    if (!owner || !physics || !own || !owner->GetComponent<Collider>()) return;
    // Starts from the root so that colliders elsewhere in the owner's hierarchy are covered too,
    // not just the owner's own.
    for (Collider* other : owner->GetTransform().Root().Object().GetComponentsInChildren<Collider>()) {
        if (other->IsActiveAndEnabled()) physics->IgnoreCollision(*own, *other);
    }
}

void Damage::OnUpdate() {
    // With HitedActive false and TimeActive 0 this fires on the first update; with HitedActive
    // true and TimeActive 0 the timer is off.
    if ((!HitedActive || TimeActive > 0.0f) && GetWorld().GetTime().GameTime() >= timetemp + TimeActive) Active();
}

void Damage::OnCollisionBegan(const Collision& collision) {
    if (!HitedActive || activated_) return;
    SceneObject* hit = collision.rigidBody ? &collision.rigidBody->Object() : collision.object;
    if (!hit || !DoDamageCheck(*hit) || hit->Tag() == Object().Tag()) return;
    // An Explosive projectile sends nothing here, since its damage goes out through the blast in
    // Active.
    if (!Explosive) SendDamage(*hit);
    Active();
}

void Damage::Active() {
    if (activated_) return;
    // Set before the effect and the blast, so a call that arrives while they run returns at once.
    activated_ = true;
    World& world = GetWorld();
    const Transform& transform = GetTransform();
    if (Effect) {
        world.Destroy(world.Instantiate(*Effect, transform.Position(), transform.Rotation()), kEffectSeconds);
    }
    if (Explosive) ExplosionDamage();
    world.Destroy(Object());
}

void Damage::ExplosionDamage() {
    auto* physics = GetWorld().GetService<PhysicsWorld>();
    if (!physics) return;
    const glm::vec3 centre = GetTransform().Position();
    ColliderList colliders(ColliderList::allocator_type(GetWorld().Storage()));
    physics->OverlapSphere(centre, ExplosionRadius, colliders);
    for (Collider* collider : colliders) {
        SceneObject& object = collider->Object();
        // The tag test reads the object that carries the collider's body, as a direct hit's does:
        // a car's colliders sit on an untagged child, whose tag would match no ignored tag.
        const RigidBody* carrier = collider->AttachedRigidbody();
        if (!DoDamageCheck(carrier ? carrier->Object() : object)) continue;
        SendDamage(object);
        if (auto* body = object.GetComponent<RigidBody>()) {
            body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier);
        }
    }
}

}  // namespace gf
