/*
 * Adjusts a world's projectile count, if that world keeps one.
 */
#include "combat/LiveProjectiles.h"

#include "platform/scene/World.h"

namespace gf {

void LiveProjectiles::Change(World& world, int delta) {
    if (auto* counter = world.GetService<LiveProjectiles>()) counter->count_ += delta;
}

}  // namespace gf
