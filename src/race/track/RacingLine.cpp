#include "race/track/RacingLine.h"

#include <algorithm>
#include <array>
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

// Room for the points of a race step's search window (about 60) on the stack.
constexpr long kWindowPoints = 256;
constexpr float kSteadyReach = 8192.0f;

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
    const float half = spacing_ * 0.5f;
    // The points tried lie half a spacing apart, their arc lengths summed step by step from
    // `from` as the driver's progress has always been measured: the sums' rounding is part of
    // every race. They are summed once and kept: on the stack for a race step's window, on the
    // heap for a search round the whole loop (made at the start only).
    const float span = (to - from) / half;
    std::array<float, kWindowPoints> windowArcs;
    std::vector<float> loopArcs;
    long count = 0;
    // Within kSteadyReach steps of 0 each sum moves on by all but a thousandth of a step, so no
    // more than span + 2 of them stay within `to`: the window's sums need no count of the room.
    const bool inWindow =
        span < static_cast<float>(kWindowPoints - 3) && std::max(std::abs(from), std::abs(to)) <= half * kSteadyReach;
    if (inWindow) {
        for (float s = from; s <= to; s += half) windowArcs[static_cast<std::size_t>(count++)] = s;
    } else {
        loopArcs.resize(span < 1e7f ? static_cast<std::size_t>(span) + 3 : 0);
        const auto room = static_cast<long>(loopArcs.size());
        for (float s = from; s <= to && count < room; s += half) loopArcs[static_cast<std::size_t>(count++)] = s;
    }
    const float* arcs = inWindow ? windowArcs.data() : loopArcs.data();
    if (count == 0) return Wrap(hint);
    // Tried first: the last point at or before the hint (else the first).
    long start = std::clamp(static_cast<long>(span * 0.5f), 0L, count - 1);
    while (start + 1 < count && arcs[start + 1] <= hint) ++start;
    while (start > 0 && arcs[start] > hint) --start;
    const long nearest = LoopReach::Nearest(count - 1, start, reach_.For(half), [&](long i) {
        const glm::vec3 d = PointOn(SpotAt(arcs[i])) - position;
        const float distance = d.x * d.x + d.z * d.z;
        return LoopReach::Measured{distance, std::sqrt(distance)};
    });
    return Wrap(nearest >= 0 ? arcs[nearest] : hint);
}

}  // namespace gf
