#pragma once

#include <vector>

#include "platform/base/Handle.h"

namespace gf {

class SceneObject;

/// The race furniture of a track, as built.
struct TrackMarkers {
    Ref<SceneObject> finish;
    Ref<SceneObject> start;
    /// Indexed by checkpoint number: entry 0 stays empty, 1 to 14 hold the checkpoints.
    std::vector<Ref<SceneObject>> checkpoints;
    std::vector<Ref<SceneObject>> directions;
    Ref<SceneObject> trackBarrier;       ///< between finish line and grid; blocks the player only
    Ref<SceneObject> startPoint;         ///< trigger over the grid
    Ref<SceneObject> startPointBarrier;  ///< the paddock gate beside the grid
    Ref<SceneObject> startBlocker;       ///< in front of the grid during the countdown
};

}  // namespace gf
