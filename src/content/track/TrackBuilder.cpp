/*
 * Computes one layout from the track data, hangs the surface, markers, scenery and movers under a
 * single root object, and returns the references to them with the racing line; it also supplies a
 * plain oval as a fallback.
 */
#include "content/track/TrackBuilder.h"

#include <cmath>
#include <numbers>

#include "content/track/TrackMovers.h"
#include "content/track/TrackScenery.h"
#include "content/track/TrackSurfaceBuilder.h"
#include "platform/scene/World.h"

namespace gf {

BuiltTrack BuildTrack(World& world, const TrackData& data, int gridSlots, SceneObject* parent) {
    BuiltTrack built;
    auto layout = std::make_shared<TrackLayout>(data, gridSlots);
    SceneObject& root = world.CreateObject("Track " + data.name, parent);
    BuildTrackSurface(world, *layout, root);
    built.markers = BuildTrackMarkers(world, *layout, root);
    BuildTrackScenery(world, *layout, root);
    BuildTrackMovers(world, data, root);
    built.racingLine = std::make_shared<RacingLine>(*layout);
    // Moving the pointer empties the local one, so this must follow the last use of *layout.
    built.layout = std::move(layout);
    built.root = Ref<SceneObject>(root);
    return built;
}

TrackData FallbackTrack() {
    TrackData track;
    track.name = "fallback oval";
    const int points = 12;
    for (int i = 0; i < points; ++i) {
        // The points are 30 degrees apart: i 0 lies at (0, 0, 120) and i 3 at (220, 0, 0).
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / points;
        // Driving clockwise seen from above: +Z toward +X.
        track.points.emplace_back(220.0f * std::sin(angle), 0.0f, 120.0f * std::cos(angle));
    }
    track.finishAt = 0.02f;
    return track;
}

}  // namespace gf
