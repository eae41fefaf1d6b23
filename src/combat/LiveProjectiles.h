#pragma once

#include "platform/scene/WorldService.h"

namespace gf {

class World;

/// Counts the projectiles alive in a world (bullets, missiles, ray shots). Each projectile
/// adds itself when created and removes itself when destroyed, so the count returns to zero
/// once every projectile's lifetime has passed. Worlds without this service count nothing.
class LiveProjectiles final : public WorldService {
public:
    int Count() const { return count_; }

    /// Adds `delta` (+1 or −1) to the count of `world`, when it has the service.
    static void Change(World& world, int delta);

private:
    int count_ = 0;
};

}  // namespace gf
