#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "race/track/TrackData.h"

namespace gf {

class SceneObject;
class World;

/// A mover's path as its waypoints: points evenly spaced about `spacing` metres apart along
/// the path (closed when the mover loops), starting at its first point.
std::vector<glm::vec3> MoverWaypoints(const TrackMover& mover, float spacing);

/// Makes each mover of `data` under `parent`: its path as an object whose children are the
/// waypoints (each turned toward the next), and the drawn mover standing on the first one
/// with a waypoint_AI that travels the path at the mover's speed.
void BuildTrackMovers(World& world, const TrackData& data, SceneObject& parent);

}  // namespace gf
