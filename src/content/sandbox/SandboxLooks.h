#pragma once

#include <glm/vec3.hpp>

namespace gf {

class SceneObject;
class World;

/// Size of a gate's opening, metres: posts stand this far apart and the bar sits this high.
inline constexpr float kGateWidth = 14.0f;
inline constexpr float kGateHeight = 13.0f;

/// A small aeroplane under `flyer`, nose along +Z: fuselage, wings, tail, canopy and
/// glowing wingtip lights.
void AddFlyerLooks(World& world, SceneObject& flyer);
/// A gate of two posts and a bar under `gate`, each piece with a static collider.
void AddGateLooks(World& world, SceneObject& gate);
/// A glowing drone: a disc with a lamp under it.
void AddDroneLooks(World& world, SceneObject& drone);
/// Flat ground of chequered fields `size` metres square, its top at height 0, with a collider.
void AddGround(World& world, SceneObject& parent, float size);

}  // namespace gf
