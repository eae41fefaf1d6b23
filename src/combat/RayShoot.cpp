/*
 * Performs an instant ray shot on the object's first update, then leaves the object in place for
 * LifeTime seconds so its trail can be seen.
 */
#include "combat/RayShoot.h"

#include "combat/LiveProjectiles.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace gf {

void RayShoot::OnCreated() { LiveProjectiles::Change(GetWorld(), +1); }

void RayShoot::OnDestroyed() { LiveProjectiles::Change(GetWorld(), -1); }

void RayShoot::OnUpdate() {
    // The object keeps updating until it is removed, so this flag limits it to a single shot.
    if (shot_) return;
    shot_ = true;
    Shoot();
}

void RayShoot::Shoot() {
    World& world = GetWorld();
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::vec3 forward = transform.Forward();
    std::optional<RaycastHit> hit;
    // Without a physics service the hit stays empty and the shot is handled as a miss.
    if (auto* physics = world.GetService<PhysicsWorld>())
        hit = physics->Raycast(origin, forward, static_cast<float>(Range));
    AimPoint = hit ? hit->point : origin + forward * static_cast<float>(Range);
    SceneObject* spawned = Explosion ? &world.Instantiate(*Explosion, AimPoint, transform.Rotation()) : nullptr;
    // A hit may carry no object; then the explosion and trail still appear, but no damage is sent.
    if (hit && hit->object) SendDamage(*hit->object);
    if (spawned) {
        if (auto* damage = spawned->GetComponent<DamageBase>()) damage->TargetTag = TargetTag;
    }
    if (LineRenderer* trail = Trail.Get()) {
        trail->SetPosition(0, origin);
        trail->SetPosition(1, AimPoint);
    }
    world.Destroy(Object(), LifeTime);
}

}  // namespace gf
