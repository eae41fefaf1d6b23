/*
 * Turns a few control points into a closed loop that can be queried by arc length. The constructor
 * traces a dense curve, measures it, and resamples it at even spacing, first the positions and
 * then the directions that depend on them. Queries wrap the arc length, locate it between two
 * samples and blend those, so their cost does not grow with the length of the loop. The
 * nearest-point search runs the same lookup over many candidates. A path whose construction
 * stopped early has no samples, and the queries test for that before they locate anything.
 */
#include "race/track/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gf {
namespace {

constexpr int kDenseStepsPerSegment = 32;

// Centripetal Catmull-Rom between p1 and p2 (Barry–Goldman form), t in [0, 1].
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    // Knots advance by the square root of the chord length. The floor keeps neighbouring knots
    // apart when two control points coincide, since their differences are divisors below.
    auto knot = [](float k, const glm::vec3& a, const glm::vec3& b) {
        return k + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0.0f;
    const float t1 = knot(t0, p0, p1);
    const float t2 = knot(t1, p1, p2);
    const float t3 = knot(t2, p2, p3);
    // At t = 0 this is t1 and the blends collapse to p1. The caller therefore stops short of t =
    // 1, because p2 is the first point of the next segment.
    const float u = t1 + (t2 - t1) * t;
    const glm::vec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    const glm::vec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    const glm::vec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    const glm::vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

glm::vec3 LevelRight(const glm::vec3& forward) {
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    const float length = glm::length(right);
    // A vertical direction has no level right, so +X stands in for it.
    return length > 1e-6f ? right / length : glm::vec3(1, 0, 0);
}

}  // namespace

TrackPath::TrackPath(const std::vector<glm::vec3>& controlPoints, float spacing) : spacing_(std::max(spacing, 0.1f)) {
    const auto n = static_cast<int>(controlPoints.size());
    if (n < 3) return;
    // The second modulo handles negative indices: with n = 4, -1 becomes -1 + 4 = 3, the last
    // point.
    auto point = [&](int i) { return controlPoints[static_cast<std::size_t>(((i % n) + n) % n)]; };

    std::vector<glm::vec3> dense;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < kDenseStepsPerSegment; ++k) {
            dense.push_back(CatmullRom(point(i - 1), point(i), point(i + 1), point(i + 2),
                                       static_cast<float>(k) / kDenseStepsPerSegment));
        }
    }
    // One entry more than there are dense points: the last includes the chord that closes the
    // loop, so it is the full lap length.
    std::vector<float> cumulative(dense.size() + 1, 0.0f);
    for (std::size_t i = 0; i < dense.size(); ++i) {
        cumulative[i + 1] = cumulative[i] + glm::length(dense[(i + 1) % dense.size()] - dense[i]);
    }
    const float total = cumulative.back();
    // A loop without length, or one too long to sample, has no samples at all: its frames and
    // searches then answer at once instead of dividing by zero or never advancing.
    if (!std::isfinite(total) || total < spacing_ * 3.0f || total / spacing_ > kMaxSamples) return;
    // The spacing is adjusted so that a whole number of samples fills the loop without a short gap
    // at the end. A 101 m loop at 2 m gives 51 samples about 1.98 m apart.
    const int count = static_cast<int>(std::round(total / spacing_));
    spacing_ = total / static_cast<float>(count);
    length_ = total;

    // Carried over from sample to sample: s only grows, so one pass through the dense points
    // serves them all.
    std::size_t segment = 0;
    for (int i = 0; i < count; ++i) {
        const float s = spacing_ * static_cast<float>(i);
        while (segment + 1 < dense.size() && cumulative[segment + 1] < s) ++segment;
        const float span = std::max(cumulative[segment + 1] - cumulative[segment], 1e-6f);
        const float t = (s - cumulative[segment]) / span;
        TrackFrame frame;
        frame.s = s;
        frame.position = glm::mix(dense[segment], dense[(segment + 1) % dense.size()], t);
        samples_.push_back(frame);
    }
    // A separate pass, because each direction runs from the previous sample to the next, and both
    // positions must exist first, also across the loop's seam.
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const glm::vec3 next = samples_[(i + 1) % samples_.size()].position;
        const glm::vec3 prev = samples_[(i + samples_.size() - 1) % samples_.size()].position;
        samples_[i].forward = glm::normalize(next - prev);
        samples_[i].right = LevelRight(samples_[i].forward);
    }
    std::vector<glm::vec3> positions;
    for (const TrackFrame& sample : samples_) positions.push_back(sample.position);
    // Must come after the spacing has been adjusted, as it is given the final sample distance.
    reach_ = LoopReach(positions, spacing_, false);
}

float TrackPath::Wrap(float s) const { return WrapOnLoop(s, length_); }

// Inline: the nearest-point search calls these for every point it tries.
inline TrackPath::Between TrackPath::Locate(float s) const {
    const float wrapped = WrapOnLoop(s, length_);
    return {wrapped, SpotOnLoop(wrapped, spacing_, samples_.size())};
}

inline glm::vec3 TrackPath::PositionAt(const Between& at) const {
    return glm::mix(samples_[at.spot.i].position, samples_[at.spot.j].position, at.spot.t);
}

inline glm::vec3 TrackPath::ForwardAt(const Between& at) const {
    const LoopSpot& spot = at.spot;
    const glm::vec3 forward = glm::mix(samples_[spot.i].forward, samples_[spot.j].forward, spot.t);
    // Opposite directions can cancel to nearly zero, which cannot be normalized; the earlier
    // sample's direction is used then.
    return glm::length(forward) > 1e-6f ? glm::normalize(forward) : samples_[spot.i].forward;
}

TrackFrame TrackPath::At(float s) const {
    if (samples_.empty()) return {};
    const Between at = Locate(s);
    TrackFrame frame;
    frame.s = at.s;
    frame.position = PositionAt(at);
    frame.forward = ForwardAt(at);
    // Derived again from the blended direction rather than blended itself, so that it stays level,
    // of unit length and square to forward.
    frame.right = LevelRight(frame.forward);
    return frame;
}

float TrackPath::Curvature(float s) const {
    if (samples_.empty()) return 0.0f;
    // Only the directions: the track's shape is measured about 30 times per sample as it is built.
    const float h = std::max(spacing_ * 2.0f, 4.0f);
    const glm::vec3 a = ForwardAt(Locate(s - h));
    const glm::vec3 b = ForwardAt(Locate(s + h));
    // Height is dropped, so crests and dips do not count as bends.
    const glm::vec2 fa(a.x, a.z);
    const glm::vec2 fb(b.x, b.z);
    // Turning from fa toward fb; positive when fb lies to the right of fa (toward +X from +Z).
    const float cross = fa.y * fb.x - fa.x * fb.y;
    const float angle = std::atan2(cross, glm::dot(fa, fb));
    // The heading change is divided by the distance between the two probes. With h = 4, a right
    // turn of 0.08 rad gives 0.08 / 8 = 0.01, a radius of 100 m.
    return angle / (2.0f * h);
}

float TrackPath::NearestS(const glm::vec3& point, float hint, float window) const {
    if (samples_.empty() || !std::isfinite(hint) || !std::isfinite(window)) return 0.0f;
    // A window covering the lap or more would try some points twice, so the search then runs once
    // round from 0.
    const bool whole = window <= 0.0f || window * 2.0f >= length_;
    const float from = whole ? 0.0f : hint - window;
    const float to = whole ? length_ : hint + window;
    // Counted steps: adding half a sample to a large s could leave it unchanged.
    const float step = spacing_ * 0.5f;
    const auto steps = static_cast<long>(std::ceil((to - from) / step));
    const auto at = [&](long i) { return from + step * static_cast<float>(i); };
    // Only the position: the search never needs the frame's directions.
    const long nearest = LoopReach::Nearest(steps, steps / 2, reach_.For(step), [&](long i) {
        const float d = glm::length(PositionAt(Locate(at(i))) - point);
        return LoopReach::Measured{d, d};
    });
    // Candidates may lie outside the lap, such as -25 for a hint of 5 and a window of 30, hence
    // the wrap. The result is one of the candidates, not a point interpolated between them.
    return Wrap(nearest >= 0 ? at(nearest) : hint);
}

}  // namespace gf
