/*
 * Wraps each run of a loop's points in a sphere and uses the triangle inequality to tell whether
 * the whole run is too far away. Construction and queries measure through the same Length, so
 * radii and distances agree on flat or full space.
 */
#include "race/track/LoopBounds.h"

#include <algorithm>
#include <cmath>

namespace gf {
namespace {
/// Slack for rounding: relative to the distances involved, plus a little for points near 0.
constexpr float kRelativeSlack = 1e-4f;
constexpr float kAbsoluteSlack = 1e-2f;
}  // namespace

LoopBounds::LoopBounds(const std::vector<glm::vec3>& points, bool flat) : points_(points.size()), flat_(flat) {
    const std::size_t n = points.size();
    for (std::size_t first = 0; first < n; first += kRun) {
        const std::size_t end = std::min(first + kRun, n);
        // The run's points and the one its last segment leads to.
        glm::vec3 centre(0.0f);
        // The end is included: with 20 points the last run takes 16 to 19 plus point 0 through the
        // modulo, five points in all.
        for (std::size_t i = first; i <= end; ++i) centre += points[i % n];
        centre /= static_cast<float>(end - first + 1);
        float radius = 0.0f;
        // A sphere is convex, so holding the points also holds the segments between them.
        for (std::size_t i = first; i <= end; ++i) radius = std::max(radius, Length(points[i % n] - centre));
        runs_.push_back({centre, radius});
    }
}

std::size_t LoopBounds::RunEnd(std::size_t run) const { return std::min((run + 1) * kRun, points_); }

float LoopBounds::Length(const glm::vec3& v) const {
    return flat_ ? glm::length(glm::vec2(v.x, v.z)) : glm::length(v);
}

bool LoopBounds::Beyond(std::size_t run, const glm::vec3& position, float distance) const {
    // An unknown run or an infinite or NaN distance rules nothing out.
    if (run >= runs_.size() || !(distance < INFINITY)) return false;
    const Sphere& sphere = runs_[run];
    const float toCentre = Length(sphere.centre - position);
    const float slack = kAbsoluteSlack + kRelativeSlack * (toCentre + sphere.radius + distance);
    // With the centre 50 away, radius 10 and distance 30, the slack is 0.019 and 39.981 exceeds
    // 30, so the run is passed over.
    return toCentre - sphere.radius - slack > distance;
}

}  // namespace gf
