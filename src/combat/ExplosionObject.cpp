/*
 * Plays a sound and scatters short-lived copies of a template when the component starts. Without a
 * template only the sound plays.
 */
#include "combat/ExplosionObject.h"

#include "combat/Explosion.h"
#include "platform/math/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {

void ExplosionObject::OnStart() {
    World& world = GetWorld();
    const glm::vec3 position = GetTransform().Position();
    PlayRandomClipAt(world, Sounds, position);
    if (!PieceTemplate) return;
    Random& random = Context().GetRandom();
    for (int i = 0; i < Num; ++i) {
        // Each draw has its own statement because C++ leaves the evaluation order of parenthesised
        // constructor arguments open; this fixes which draw goes to which axis. Draws of -10, 19
        // and 3 become an offset of (-1.0, 1.9, 0.3).
        const int offsetX = random.Range(-10, 10);
        const int offsetY = random.Range(-10, 20);
        const int offsetZ = random.Range(-10, 10);
        const glm::vec3 offset(offsetX, offsetY, offsetZ);
        SceneObject& piece = world.Instantiate(*PieceTemplate, position + offset / 10.0f, random.Rotation());
        world.Destroy(piece, LifeTimeObject);
        const int size = RandomScale ? random.Range(1, Scale) : Scale;
        // A size of 0 or less leaves the piece at the scale it was instantiated with.
        if (size > 0) piece.GetTransform().SetLocalScale(glm::vec3(static_cast<float>(size)));
        if (auto* body = piece.GetComponent<RigidBody>()) {
            const float forceX = random.Range(-Force.x, Force.x);
            const float forceY = random.Range(-Force.y, Force.y);
            const float forceZ = random.Range(-Force.z, Force.z);
            body->AddForce({forceX, forceY, forceZ});
        }
    }
}

}  // namespace gf
