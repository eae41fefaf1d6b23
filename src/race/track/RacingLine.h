#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "race/track/LoopReach.h"
#include "race/track/LoopSpot.h"

namespace gf {

class TrackLayout;

/// The line AI cars follow round a track: the centreline pulled toward the inside of each
/// bend, with the fastest safe speed at every point (in the car controller's speed units,
/// 2.7 × m/s) from the bend's curvature and the braking needed to reach the next bend.
class RacingLine {
public:
    /// Lateral grip the speed profile assumes, m/s².
    static constexpr float kLateralGrip = 11.0f;
    /// Deceleration the speed profile assumes when braking into a bend, m/s².
    static constexpr float kBraking = 9.0f;

    explicit RacingLine(const TrackLayout& layout);

    float Length() const { return length_; }
    glm::vec3 PointAt(float s) const { return points_.empty() ? glm::vec3(0.0f) : PointOn(SpotAt(s)); }
    glm::vec3 DirectionAt(float s) const;
    /// Safe speed at `s` in speed units.
    float SafeSpeedAt(float s) const {
        if (safeSpeed_.empty()) return 0.0f;
        const LoopSpot spot = SpotAt(s);
        return glm::mix(safeSpeed_[spot.i], safeSpeed_[spot.j], spot.t);
    }
    /// Arc length of the line point nearest `position`, searched within `window` metres of `hint`.
    float Progress(const glm::vec3& position, float hint, float window) const;
    float Wrap(float s) const;

private:
    // Inline: the searches and the driver's look-ahead call these for every point they try.
    LoopSpot SpotAt(float s) const { return SpotOnLoop(WrapOnLoop(s, length_), spacing_, points_.size()); }
    glm::vec3 PointOn(const LoopSpot& spot) const { return glm::mix(points_[spot.i], points_[spot.j], spot.t); }

    std::vector<glm::vec3> points_;
    std::vector<float> safeSpeed_;
    LoopReach reach_;
    float spacing_ = 1.0f;
    float length_ = 0.0f;
};

}  // namespace gf
