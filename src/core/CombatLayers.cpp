/*
 * Switches off the collision pairs that shots and debris must not have, on the world's physics
 * service; a world without one is left as it is.
 */
#include "core/CombatLayers.h"

#include "core/GameLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace gf {

void ConfigureCombatLayers(World& world) {
    PhysicsWorld* physics = world.GetService<PhysicsWorld>();
    if (!physics) return;
    using namespace combat_layers;
    for (int shot : {kPlayerShot, kAiShot}) {
        for (int other : {kPlayerShot, kAiShot, kDebris, layers::kTrigger, layers::kTrackBarrier, layers::kPlayerWheels,
                          layers::kAiWheels}) {
            physics->SetLayerCollision(shot, other, false);
        }
    }
    // Only the shooter's own side is excluded here, so a player shot still meets AI cars and the
    // reverse.
    physics->SetLayerCollision(kPlayerShot, layers::kPlayerCar, false);
    physics->SetLayerCollision(kAiShot, layers::kAiCar, false);
    // Covers all 32 layers, debris itself included, so pieces never pile up on each other.
    for (int layer = 0; layer < 32; ++layer) physics->SetLayerCollision(kDebris, layer, layer == layers::kDefault);
}

}  // namespace gf
