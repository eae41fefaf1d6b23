#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace gf {

/// How fast a loop of evenly spaced points (joined by straight segments) moves along its arc
/// length, so that a search for the point nearest a position can pass over points that cannot
/// come as near as one it has already met: a point `k` steps on from one at distance d is at
/// least d − k × step × (the loop's speed) away.
class LoopReach {
public:
    LoopReach() = default;
    /// `points` are `spacing` apart along the loop; `flat`: distances in the ground plane
    /// (x and z) only.
    LoopReach(const std::vector<glm::vec3>& points, float spacing, bool flat);

    /// The rule for one search, whose points lie `step` apart.
    class Stride {
    public:
        /// How many of the next search points lie farther than `bound` for certain when the
        /// current one lies `distance` away; at most `most`. It keeps a margin well above float
        /// rounding, so a point it passes over always measures farther.
        long Skippable(float distance, float bound, long most) const {
            // Inline: the searches ask after every point they try. An infinite or NaN distance
            // or bound leaves no gap (NaN compares false), so nothing is passed over.
            const float slack = kAbsoluteSlack + kRelativeSlack * (distance + bound);
            const float gap = distance - bound - slack;
            if (!(gap > 0.0f) || most <= 0) return 0;
            const float steps = std::floor(gap * stepsPerMetre_);
            return steps >= static_cast<float>(most) ? most : static_cast<long>(steps);
        }

    private:
        friend class LoopReach;
        explicit Stride(float stepsPerMetre) : stepsPerMetre_(stepsPerMetre) {}
        /// 0 where nothing can be passed over.
        float stepsPerMetre_;
    };

    Stride For(float step) const {
        const float metresPerStep = step * speed_;
        return Stride(step > 0.0f && metresPerStep > 0.0f ? 1.0f / metresPerStep : 0.0f);
    }

    /// What a search learns of one of its points: `key` orders the points (the nearest has the
    /// least), `distance` is how far the point lies, for passing over the ones beyond it.
    struct Measured {
        float key;
        float distance;
    };

    /// The index of the first of the search points 0..`last` with the least key, or -1 when
    /// none has a key below infinity; `measure(i)` gives a LoopReach::Measured for point i.
    /// The answer is the one trying every point gives. Point `start` (the one at the caller's
    /// hint, near the answer as a rule) is tried first; then the points below it from the
    /// bottom up and those above it from the top down, so that both sides close in on the
    /// answer from far away, where whole runs of points are passed over at once.
    template <class Measure>
    static long Nearest(long last, long start, const Stride& stride, const Measure& measure) {
        long best = -1;
        float bestKey = INFINITY;
        float bestDistance = INFINITY;
        const auto tryPoint = [&](long i) {
            const Measured point = measure(i);
            if (point.key < bestKey || (point.key == bestKey && i < best)) {
                best = i;
                bestKey = point.key;
                bestDistance = point.distance;
            }
            return point.distance;
        };
        tryPoint(start);
        for (long i = 0; i < start;) {
            const float distance = tryPoint(i);
            i += 1 + stride.Skippable(distance, bestDistance, start - 1 - i);
        }
        for (long i = last; i > start;) {
            const float distance = tryPoint(i);
            i -= 1 + stride.Skippable(distance, bestDistance, i - start - 1);
        }
        return best;
    }

private:
    /// Slack for rounding: relative to the distances involved, plus a little for points near 0
    /// and for the arc lengths a search sums step by step.
    static constexpr float kRelativeSlack = 1e-4f;
    static constexpr float kAbsoluteSlack = 5e-2f;

    /// Greatest distance moved per metre of arc length, with room for rounding.
    float speed_ = 0.0f;
};

}  // namespace gf
