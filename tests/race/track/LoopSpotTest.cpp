#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "race/track/LoopSpot.h"

namespace gf {
namespace {

// The searches along a track compare distances of these points, so races depend on every
// bit: the shortcuts must answer exactly what the plain floor and modulo formulas answer.
float PlainWrap(float s, float length) {
    if (length <= 0.0f) return 0.0f;
    const float wrapped = s - std::floor(s / length) * length;
    return wrapped >= length ? 0.0f : wrapped;
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(LoopSpotTest, WrapAndSpotMatchTheFloorFormulasBitForBit) {
    const float length = 1234.567f;
    const float below = std::nextafter(length, 0.0f);  // s / length rounds up to exactly 1
    const float cases[] = {0.0f,    -0.0f,     1e-45f, -1e-45f,  0.5f,    1.0f,        617.3f,   below,
                           length,  length + 1.0f, -1.0f,  -length, -below,  3.0f * length + 7.25f,
                           -3.0f * length - 0.125f,    1e9f,   -1e9f};
    const float spacing = length / 617.0f;
    for (const float s : cases) {
        const float wrapped = WrapOnLoop(s, length);
        EXPECT_EQ(Bits(wrapped), Bits(PlainWrap(s, length))) << s;
        const float index = wrapped / spacing;
        const LoopSpot spot = SpotOnLoop(wrapped, spacing, 617);
        EXPECT_EQ(spot.i, static_cast<std::size_t>(index) % 617) << s;
        EXPECT_EQ(spot.j, (spot.i + 1) % 617) << s;
        EXPECT_EQ(Bits(spot.t), Bits(index - std::floor(index))) << s;
    }
}

TEST(LoopSpotTest, ALoopWithoutLengthWrapsEverythingToTheStart) {
    for (const float length : {0.0f, -5.0f}) {
        EXPECT_EQ(WrapOnLoop(12.0f, length), 0.0f);
        EXPECT_EQ(WrapOnLoop(std::numeric_limits<float>::infinity(), length), 0.0f);
    }
}

}  // namespace
}  // namespace gf
