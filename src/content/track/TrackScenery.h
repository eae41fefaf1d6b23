#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "race/track/TrackData.h"

namespace gf {

class SceneObject;
class TrackLayout;
class World;

/// Where one prop of a track file stands: on the land beside the track, facing the road.
struct PropPlacement {
    const TrackProp* prop = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

/// Every prop of the layout's track file where it stands; a prop on "both" sides stands twice.
std::vector<PropPlacement> PlaceProps(const TrackLayout& layout);

/// Makes what a driver sees beside the track: the start gantry over the start line and the
/// props the track file lists, each with a simple static collider where a car could reach it.
/// The props are drawn as a few merged meshes, one per stretch of the lap, so the scenery of a
/// whole track costs a handful of draws that the renderer can cull stretch by stretch.
void BuildTrackScenery(World& world, const TrackLayout& layout, SceneObject& parent);

}  // namespace gf
