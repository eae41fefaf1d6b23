#pragma once

namespace gf {

class World;

/// Physics layers of shots and their leftovers, beside the game's layers (GameLayers.h).
namespace combat_layers {
inline constexpr int kPlayerShot = 20;  ///< projectiles fired by the player's car
inline constexpr int kAiShot = 21;      ///< projectiles fired by AI cars
inline constexpr int kDebris = 22;      ///< shells and debris pieces
}  // namespace combat_layers

/// Shots never meet shots, triggers, the track barrier, wheels or the car that fired them
/// (by side); debris meets only the ground and walls (default layer). Queries still see
/// everything, so blasts and ray shots hit every car.
void ConfigureCombatLayers(World& world);

}  // namespace gf
