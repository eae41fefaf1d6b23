#include "platform/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gf {
namespace {

TEST(Noise, HalfOnLatticePoints) {
    for (int y = -3; y <= 300; y += 7) {
        for (int x = -5; x <= 300; x += 11) {
            ASSERT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << "," << y;
        }
    }
}

TEST(Noise, RangeAndSpreadOverAGrid) {
    float lowest = 1;
    float highest = 0;
    for (int j = 0; j < 200; ++j) {
        for (int i = 0; i < 200; ++i) {
            const float n = PerlinNoise(i * 0.137f - 10.0f, j * 0.291f - 20.0f);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // Real variation, not a flat field: it uses most of the range.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(Noise, ContinuousAcrossCellsAndZero) {
    // A small step changes the value a little, also across cell edges and the origin.
    const float step = 1e-3f;
    for (float y : {-1.5f, -0.3f, 0.0f, 0.45f, 7.99f}) {
        for (float x = -3.0f; x < 3.0f; x += 0.0173f) {
            const float n = PerlinNoise(x, y);
            ASSERT_LT(std::abs(PerlinNoise(x + step, y) - n), 0.01f) << x << "," << y;
            ASSERT_LT(std::abs(PerlinNoise(x, y + step) - n), 0.01f) << x << "," << y;
        }
    }
    EXPECT_NEAR(PerlinNoise(-1e-6f, 0.5f), PerlinNoise(1e-6f, 0.5f), 1e-4f);
}

TEST(Noise, SlopeHasNoKinkAtCellEdges) {
    // Cells meet with matching slopes, so terrain and camera shake built on it show no creases.
    const float h = 1e-2f;
    for (float y : {0.3f, 2.6f}) {
        for (int edge = -2; edge <= 3; ++edge) {
            const float x = static_cast<float>(edge);
            const float left = (PerlinNoise(x, y) - PerlinNoise(x - h, y)) / h;
            const float right = (PerlinNoise(x + h, y) - PerlinNoise(x, y)) / h;
            EXPECT_NEAR(left, right, 0.1f) << "edge " << edge << ", y " << y;
        }
    }
}

TEST(Noise, RepeatsEvery256AndSurvivesOddInput) {
    EXPECT_EQ(PerlinNoise(3.25f, 4.75f), PerlinNoise(3.25f + 256.0f, 4.75f - 512.0f));
    EXPECT_NE(PerlinNoise(3.25f, 4.75f), PerlinNoise(4.75f, 3.25f));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(PerlinNoise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.0f, -inf), 0.5f);
    const float huge = PerlinNoise(3e30f, -1e20f);
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 1.0f);
}

}  // namespace
}  // namespace gf
