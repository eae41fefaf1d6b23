#include "race/track/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "race/track/SearchArcs.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

constexpr float kSpeedUnitsPerMetrePerSecond = 2.7f;
// How far into a bend's inside the line may cut, as a share of the half width left after a margin.
constexpr float kCutShare = 0.55f;
constexpr float kEdgeMargin = 2.5f;
// Curvature (1/m) at which the line takes its full cut.
constexpr float kFullCutCurvature = 0.02f;
constexpr int kSmoothingPasses = 12;

}  // namespace

RacingLine::RacingLine(const TrackLayout& layout) {
    const TrackPath& path = layout.Path();
    const auto& samples = path.Samples();
    const std::size_t n = samples.size();
    if (n < 3) return;
    spacing_ = path.Length() / static_cast<float>(n);
    const float reach = std::max(layout.Data().width * 0.5f - kEdgeMargin, 0.0f) * kCutShare;

    // Lateral offsets toward the inside of each bend, smoothed so the line flows.
    std::vector<float> offset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float curvature = path.Curvature(samples[i].s);
        offset[i] = std::clamp(curvature / kFullCutCurvature, -1.0f, 1.0f) * reach;
    }
    for (int pass = 0; pass < kSmoothingPasses; ++pass) {
        std::vector<float> next(n);
        for (std::size_t i = 0; i < n; ++i) {
            next[i] = (offset[(i + n - 1) % n] + 2.0f * offset[i] + offset[(i + 1) % n]) * 0.25f;
        }
        offset = std::move(next);
    }
    for (std::size_t i = 0; i < n; ++i) points_.push_back(samples[i].position + samples[i].right * offset[i]);
    length_ = 0.0f;
    for (std::size_t i = 0; i < n; ++i) length_ += glm::length(points_[(i + 1) % n] - points_[i]);
    spacing_ = length_ / static_cast<float>(n);
    reach_ = LoopReach(points_, spacing_, true);

    // Corner speeds, then a backward pass so each point can still brake for what follows.
    std::vector<float> metresPerSecond(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float curvature = std::abs(path.Curvature(samples[i].s));
        metresPerSecond[i] = curvature > 1e-4f ? std::sqrt(kLateralGrip / curvature) : 200.0f;
    }
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = n - 1 - k;
            const float ahead = metresPerSecond[(i + 1) % n];
            metresPerSecond[i] = std::min(metresPerSecond[i], std::sqrt(ahead * ahead + 2.0f * kBraking * spacing_));
        }
    }
    for (float v : metresPerSecond) safeSpeed_.push_back(v * kSpeedUnitsPerMetrePerSecond);
}

float RacingLine::Wrap(float s) const { return WrapOnLoop(s, length_); }

glm::vec3 RacingLine::DirectionAt(float s) const {
    if (points_.empty()) return {0, 0, 1};
    const glm::vec3 d = PointAt(s + spacing_) - PointAt(s - spacing_);
    return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

float RacingLine::Progress(const glm::vec3& position, float hint, float window) const {
    if (points_.empty()) return 0.0f;
    const bool whole = window <= 0.0f || 2.0f * window >= length_;
    const float half = spacing_ * 0.5f;
    // The points tried lie half a spacing apart, their arc lengths summed from the window's start.
    const SearchArcs arcs(whole ? 0.0f : hint - window, whole ? length_ : hint + window, half, hint);
    if (arcs.Count() == 0) return Wrap(hint);
    const long nearest = LoopReach::Nearest(arcs.Count() - 1, arcs.Start(), reach_.For(half), [&](long i) {
        const glm::vec3 d = PointOn(SpotAt(arcs[i])) - position;
        const float distance = d.x * d.x + d.z * d.z;
        return LoopReach::Measured{distance, std::sqrt(distance)};
    });
    return Wrap(nearest >= 0 ? arcs[nearest] : hint);
}

}  // namespace gf
