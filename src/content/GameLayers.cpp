/*
 * Turns collisions with the track barrier layer on for the player car layer and off for the other
 * 31 layers.
 */
#include "content/GameLayers.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace gf {

void ConfigureGameLayers(World& world) {
    PhysicsWorld* physics = world.GetService<PhysicsWorld>();
    if (!physics) return;
    for (int layer = 0; layer < 32; ++layer) {
        physics->SetLayerCollision(layers::kTrackBarrier, layer, layer == layers::kPlayerCar);
    }
}

}  // namespace gf
