#pragma once

namespace gf::detail {

/// Bullet makes every shape, body, collision object, broadphase node and array through its
/// aligned allocator. Once this is installed those blocks come from a BlockRecycler kept for
/// the whole process (Bullet's allocator is process-wide): what a destroyed object's Bullet
/// state used is kept by size and handed to the next spawn, so a round of spawns stops
/// reaching the heap once it has been through once. New blocks come from operator new (a
/// counting operator new sees them); under AddressSanitizer every block goes straight back.
///
/// It is installed before main by the physics scene's file, before any Bullet object exists,
/// so no block made by Bullet's default allocator ever comes back to the pool. Safe to call
/// again; returns true once installed.
bool InstallBulletMemory();

}  // namespace gf::detail
