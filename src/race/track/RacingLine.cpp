#include "race/track/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    const float from = whole ? 0.0f : hint - window;
    const float to = whole ? length_ : hint + window;
    float best = hint;
    float bestDistance = INFINITY;
    float bestRoot = INFINITY;
    const float half = spacing_ * 0.5f;
    // The point the search meets at the hint (found by the same sums as the search's own) is
    // as near as the answer at least, like the nearest met so far: points that cannot come
    // that near are passed over, the arc length still summed step by step. Passing over more
    // than are left only ends the search.
    float middle = from;
    while (middle + half <= hint) middle += half;
    const glm::vec3 toMiddle = PointOn(SpotAt(middle)) - position;
    const float halfway = std::sqrt(toMiddle.x * toMiddle.x + toMiddle.z * toMiddle.z);
    const LoopReach::Stride stride = reach_.For(half);
    // About how many points are left; counted down, it need not be exact: too few only has
    // the last points tried one by one.
    const float span = (to - from) / half;
    long left = span >= 0.0f && span < 1e9f ? static_cast<long>(span) + 1 : 0;
    for (float s = from; s <= to; s += half, --left) {
        const glm::vec3 d = PointOn(SpotAt(s)) - position;
        const float distance = d.x * d.x + d.z * d.z;
        const float root = std::sqrt(distance);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestRoot = root;
            best = s;
        }
        const long skip = stride.Skippable(root, std::min(halfway, bestRoot), left);
        for (long k = 0; k < skip; ++k) s += half;
        left -= skip;
    }
    return Wrap(best);
}

}  // namespace gf
