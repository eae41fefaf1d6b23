/*
 * Sets the collision pairs of the track barrier, retired cars and wheels on the world's physics
 * service, and does nothing in a world without one.
 */
#include "core/GameLayers.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace gf {

void ConfigureGameLayers(World& world) {
    PhysicsWorld* physics = world.GetService<PhysicsWorld>();
    if (!physics) return;
    for (int layer = 0; layer < 32; ++layer) {
        physics->SetLayerCollision(layers::kTrackBarrier, layer, layer == layers::kPlayerCar);
    }
    for (int car :
         {layers::kPlayerCar, layers::kAiCar, layers::kRetiredCar, layers::kPlayerWheels, layers::kAiWheels}) {
        // The list includes the retired layer itself, so two retired cars pass through each other
        // as well.
        physics->SetLayerCollision(layers::kRetiredCar, car, false);
    }
    for (int wheels : {layers::kPlayerWheels, layers::kAiWheels}) {
        // Retired cars are absent here because the loop above has already parted them from both
        // wheel layers.
        for (int car : {layers::kPlayerCar, layers::kAiCar, layers::kPlayerWheels, layers::kAiWheels}) {
            physics->SetLayerCollision(wheels, car, false);
        }
    }
}

}  // namespace gf
