#pragma once

namespace gf {

/// Physics layers of the gameplay scene, in one place.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kPlayerCar = 8;      ///< the player's car body
inline constexpr int kAiCar = 9;          ///< AI car bodies
inline constexpr int kTrackBarrier = 10;  ///< blocks the player's car only
inline constexpr int kTrigger = 11;       ///< track trigger volumes
inline constexpr int kRetiredCar = 12;    ///< a car out of the race: meets the track, not the cars
inline constexpr int kPlayerWheels = 14;  ///< wheel colliders of the player's car
inline constexpr int kAiWheels = 15;      ///< wheel colliders of AI cars
// Layers 20 to 22 belong to shots and debris: content/combat/CombatLayers.h.
}  // namespace layers

class World;

/// Sets the collision matrix for these layers: the track barrier meets only the player's car,
/// and wheels feel the ground, never another car (a wheel on a car's roof would climb it).
void ConfigureGameLayers(World& world);

}  // namespace gf
