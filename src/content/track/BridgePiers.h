#pragma once

namespace gf {

class SceneObject;
class TrackLayout;
class World;

/// Draws the piers that carry the bridge stretches of a track: a column under each parapet
/// every few metres, from the land up to the deck, except where a column would stand on (or
/// beside the walls of) another part of the track that passes underneath.
void BuildBridgePiers(World& world, const TrackLayout& layout, SceneObject& parent);

}  // namespace gf
