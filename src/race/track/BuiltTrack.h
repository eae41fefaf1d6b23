#pragma once

#include <memory>

#include "platform/base/Handle.h"
#include "race/track/RacingLine.h"
#include "race/track/TrackLayout.h"
#include "race/track/TrackMarkers.h"

namespace gf {

class SceneObject;

/// A track as built into a scene.
struct BuiltTrack {
    Ref<SceneObject> root;
    std::shared_ptr<const TrackLayout> layout;
    std::shared_ptr<const RacingLine> racingLine;
    TrackMarkers markers;
};

}  // namespace gf
