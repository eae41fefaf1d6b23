#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace gf {

/// Arc length `s` wrapped into [0, length) round a closed loop (0 for a loop without length).
/// Inside the first lap s is returned as it is, with no division or std::floor, which the
/// searches along a track would otherwise pay for every point they try (s / length lies in
/// (0, 1) there, so the sums below give s); everywhere else (and at the zeros, whose sign
/// std::floor keeps) the answer is std::floor's, bit for bit.
inline float WrapOnLoop(float s, float length) {
    if (s > 0.0f && s < length) return s;
    if (length <= 0.0f) return 0.0f;
    const float laps = s / length;
    const float whole = laps > 0.0f && laps < 1.0f ? 0.0f : std::floor(laps);
    const float wrapped = s - whole * length;
    return wrapped >= length ? 0.0f : wrapped;
}

/// Where a wrapped arc length falls among `count` evenly spaced points of a loop: between
/// point `i` and point `j` (the next, wrapping to 0), a share `t` of the way.
struct LoopSpot {
    std::size_t i = 0;
    std::size_t j = 0;
    float t = 0.0f;
};

/// `count` must be above 0. The same i and t as `index % count` and `index - floor(index)`.
inline LoopSpot SpotOnLoop(float wrapped, float spacing, std::size_t count) {
    const float index = wrapped / spacing;
    LoopSpot spot;
    if (index > 0.0f && index < 16777216.0f) {
        // Below 2^24 the whole part converts exactly, and a 32-bit conversion is one instruction.
        const auto whole = static_cast<std::int32_t>(index);
        spot.i = static_cast<std::size_t>(whole);
        spot.t = index - static_cast<float>(whole);
    } else {
        spot.i = static_cast<std::size_t>(index);
        spot.t = index - std::floor(index);
    }
    if (spot.i >= count) spot.i %= count;
    spot.j = spot.i + 1 == count ? 0 : spot.i + 1;
    return spot;
}

}  // namespace gf
