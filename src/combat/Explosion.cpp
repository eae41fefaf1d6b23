/*
 * Plays a random sound and pushes nearby rigid bodies once, when the component starts. The sound
 * helper is a free function so that other effects can use it too.
 */
#include "combat/Explosion.h"

#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {

void PlayRandomClipAt(World& world, const SharedList<AudioClipPtr>& clips, const glm::vec3& position) {
    auto* audio = world.GetService<AudioSystem>();
    if (clips.empty() || !audio) return;
    // The upper bound is excluded, so four clips give indices 0 to 3; an empty list has already
    // returned above.
    audio->PlayClipAtPoint(
        clips[static_cast<std::size_t>(world.Context().GetRandom().Range(0, static_cast<int>(clips.size())))],
        position);
}

void Explosion::OnStart() {
    World& world = GetWorld();
    const glm::vec3 centre = GetTransform().Position();
    auto* physics = world.GetService<PhysicsWorld>();
    ColliderList colliders(ColliderList::allocator_type(world.Storage()));
    // Without a PhysicsWorld the list stays empty, so the sound still plays and the push loop does
    // nothing.
    if (physics) physics->OverlapSphere(centre, static_cast<float>(Radius), colliders);
    PlayRandomClipAt(world, Sounds, centre);
    for (Collider* collider : colliders) {
        if (auto* body = collider->Object().GetComponent<RigidBody>()) {
            body->AddExplosionForce(static_cast<float>(Force), centre, static_cast<float>(Radius), 3.0f);
        }
    }
}

}  // namespace gf
