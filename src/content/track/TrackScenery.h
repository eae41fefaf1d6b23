#pragma once

namespace gf {

class SceneObject;
class TrackLayout;
class World;

/// Makes what a driver sees beside the track: the start gantry over the start line and the
/// props the track file lists (trees, cones, tyre stacks, buildings, grandstands), each with a
/// simple static collider.
void BuildTrackScenery(World& world, const TrackLayout& layout, SceneObject& parent);

}  // namespace gf
