#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "race/track/TrackData.h"

namespace gf {

class MeshBuilder;

/// What a prop's shape needs beside its mesh: a solid box for cars to hit (zero size: none,
/// for scenery no car can reach, such as hills and the sea), and how far from its place it
/// covers the ground: a rectangle in its own frame, x across and z toward the track (what hangs
/// overhead, a lamp's arm or a palm's fronds, does not count; the sea lies below the road and
/// covers nothing).
struct PropShape {
    glm::vec3 colliderSize{0.0f};
    glm::vec2 footprintMin{0.0f};  ///< x, z
    glm::vec2 footprintMax{0.0f};
};

/// Adds the low-poly model of `prop` to `mesh`, standing on the origin and facing +Z (the
/// track), scaled by its size and painted in its colour where it has one. `variant` picks
/// between small differences (a crowd's shirts, a rock's tilt) so repeated props do not look
/// stamped out.
PropShape AddPropMesh(const TrackProp& prop, int variant, MeshBuilder& mesh);

}  // namespace gf
