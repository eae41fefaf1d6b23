#include "platform/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/math/MathUtil.h"

namespace gf {
namespace {

using Permutation = std::array<std::uint8_t, 512>;

// The lattice hash: 0..255 shuffled with a fixed seed, stored twice so that
// perm[perm[i] + j] needs no wrap for i, j < 256.
constexpr Permutation MakePermutation(std::uint32_t seed) {
    std::array<std::uint8_t, 256> values{};
    for (int i = 0; i < 256; ++i) values[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = seed;
    for (int i = 255; i > 0; --i) {
        // xorshift32 drives a Fisher-Yates shuffle.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t swap = values[i];
        values[i] = values[j];
        values[j] = swap;
    }
    Permutation perm{};
    for (int i = 0; i < 512; ++i) perm[i] = values[i & 255];
    return perm;
}

constexpr Permutation kPerm = MakePermutation(0x6D2B79F5u);

// Fifth-order fade: its first and second derivatives vanish at 0 and 1, so neighbouring
// cells join smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset (x, y) with one of eight gradient directions picked by the hash.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// The lattice cell of `c` modulo 256, in double so that any finite float is safe.
int CellIndex(float c) {
    const double cell = std::floor(static_cast<double>(c));
    return static_cast<int>(cell - std::floor(cell / 256.0) * 256.0);
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const int xi = CellIndex(x);
    const int yi = CellIndex(y);
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);

    const std::uint8_t h00 = kPerm[kPerm[xi] + yi];
    const std::uint8_t h10 = kPerm[kPerm[xi + 1] + yi];
    const std::uint8_t h01 = kPerm[kPerm[xi] + yi + 1];
    const std::uint8_t h11 = kPerm[kPerm[xi + 1] + yi + 1];

    const float u = Fade(fx);
    const float v = Fade(fy);
    const float bottom = Lerp(Gradient(h00, fx, fy), Gradient(h10, fx - 1.0f, fy), u);
    const float top = Lerp(Gradient(h01, fx, fy - 1.0f), Gradient(h11, fx - 1.0f, fy - 1.0f), u);
    // Raw noise lies in about [-1, 1]; map it onto [0, 1].
    return Clamp01(0.5f * (Lerp(bottom, top, v) + 1.0f));
}

}  // namespace gf
