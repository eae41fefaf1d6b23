#pragma once

#include "race/track/BuiltTrack.h"

namespace gf {

class SceneObject;
class TrackLayout;
class World;

/// Makes the trigger volumes ("Finish", "Start", "CheckPoint" 1..14, "Direction" markers), the
/// track barrier, the start area with its gate, and the start blocker under `parent`. The
/// barrier and the gate start switched off; the blocker starts on.
TrackMarkers BuildTrackMarkers(World& world, const TrackLayout& layout, SceneObject& parent);

/// Builds a whole track under a new object named after it: ground, walls, bridges and land,
/// race markers, gantry, props and movers, with grid room for `gridSlots` cars.
BuiltTrack BuildTrack(World& world, const TrackData& data, int gridSlots, SceneObject* parent = nullptr);

/// The layout used when a track file is refused: a plain oval, so a race can still run.
TrackData FallbackTrack();

}  // namespace gf
