#pragma once

namespace gf {

class SceneObject;
class TrackLayout;
class World;

/// Makes the drivable ground of a track under `parent`: asphalt (tag "street") with kerbs and
/// lane marks, the shoulders and run-off with their own tags, both walls (tag "Wall") and the
/// land around the track, with the decks and piers of its bridge stretches. Each surface tag gets
/// its own static mesh collider, so a wheel's ground hit names the surface it stands on; the
/// meshes are drawn with vertex colours.
void BuildTrackSurface(World& world, const TrackLayout& layout, SceneObject& parent);

}  // namespace gf
