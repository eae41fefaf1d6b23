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

private:
    /// Slack for rounding: relative to the distances involved, plus a little for points near 0
    /// and for the arc lengths a search sums step by step.
    static constexpr float kRelativeSlack = 1e-4f;
    static constexpr float kAbsoluteSlack = 5e-2f;

    /// Greatest distance moved per metre of arc length, with room for rounding.
    float speed_ = 0.0f;
};

}  // namespace gf
