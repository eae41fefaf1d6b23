#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "race/track/LoopReach.h"
#include "race/track/LoopSpot.h"

namespace gf {

/// A point of a track's centreline with its driving frame: forward along the track, right
/// level with the ground (left-handed: right = up × forward).
struct TrackFrame {
    float s = 0.0f;  ///< arc length from the start of the loop
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};

/// A closed centreline through control points (x, elevation, z) in driving order: a centripetal
/// Catmull-Rom loop, resampled at even arc-length spacing so that meshes, checkpoints and the
/// racing line can be placed by distance along the track.
class TrackPath {
public:
    /// A loop longer than this many samples is not sampled (track files are refused long before).
    static constexpr float kMaxSamples = 1e6f;

    /// `controlPoints` needs at least three distinct points; `spacing` is the sample distance.
    /// Without them, or with a loop shorter than three samples, the path is empty (length 0).
    TrackPath(const std::vector<glm::vec3>& controlPoints, float spacing);

    float Length() const { return length_; }
    /// Evenly spaced samples; the loop closes from the last back to the first.
    const std::vector<TrackFrame>& Samples() const { return samples_; }
    /// The frame at arc length `s` (any value: it wraps round the loop).
    TrackFrame At(float s) const;
    /// Signed curvature (1/m) at `s`: positive where the track bends right.
    float Curvature(float s) const;
    /// Arc length of the centreline point nearest `point`, searched within `window` metres of
    /// `hint` (the whole loop when window ≤ 0).
    float NearestS(const glm::vec3& point, float hint, float window) const;
    /// `s` wrapped into [0, Length()).
    float Wrap(float s) const;

private:
    /// Where `s` falls between two samples.
    struct Between {
        float s = 0.0f;  ///< wrapped
        LoopSpot spot;
    };
    Between Locate(float s) const;
    glm::vec3 PositionAt(const Between& at) const;
    glm::vec3 ForwardAt(const Between& at) const;

    std::vector<TrackFrame> samples_;
    LoopReach reach_;
    float spacing_ = 1.0f;
    float length_ = 0.0f;
};

}  // namespace gf
