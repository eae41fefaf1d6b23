#pragma once

#include <memory>

#include "content/track/RacingLine.h"
#include "content/track/TrackLayout.h"
#include "content/track/TrackMarkers.h"

namespace gf {

class SceneObject;
class World;

/// A track as built into a scene.
struct BuiltTrack {
    Ref<SceneObject> root;
    std::shared_ptr<const TrackLayout> layout;
    std::shared_ptr<const RacingLine> racingLine;
    TrackMarkers markers;
};

/// Builds a whole track under a new object named after it: ground, walls and land, race
/// markers, gantry and props, with grid room for `gridSlots` cars.
BuiltTrack BuildTrack(World& world, const TrackData& data, int gridSlots, SceneObject* parent = nullptr);

/// The layout used when a track file is refused: a plain oval, so a race can still run.
TrackData FallbackTrack();

}  // namespace gf
