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
        const glm::vec3 offset{static_cast<float>(random.Range(-10, 10)), static_cast<float>(random.Range(-10, 20)),
                               static_cast<float>(random.Range(-10, 10))};
        SceneObject& piece = world.Instantiate(*PieceTemplate, position + offset / 10.0f, random.Rotation());
        world.Destroy(piece, LifeTimeObject);
        const int size = RandomScale ? random.Range(1, Scale) : Scale;
        if (size > 0) piece.GetTransform().SetLocalScale(glm::vec3(static_cast<float>(size)));
        if (auto* body = piece.GetComponent<RigidBody>()) {
            body->AddForce({random.Range(-Force.x, Force.x), random.Range(-Force.y, Force.y),
                            random.Range(-Force.z, Force.z)});
        }
    }
}

}  // namespace gf
