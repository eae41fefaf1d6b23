#include "race/track/LoopReach.h"

#include <algorithm>
#include <cmath>

namespace gf {
namespace {
/// Room for rounding in the speed measured from the points.
constexpr float kSpeedMargin = 1.01f;
}  // namespace

LoopReach::LoopReach(const std::vector<glm::vec3>& points, float spacing, bool flat) {
    const std::size_t n = points.size();
    if (n < 2 || !(spacing > 0.0f)) return;
    float longest = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 chord = points[(i + 1) % n] - points[i];
        longest = std::max(longest, flat ? glm::length(glm::vec2(chord.x, chord.z)) : glm::length(chord));
    }
    speed_ = longest / spacing * kSpeedMargin;
}

}  // namespace gf
