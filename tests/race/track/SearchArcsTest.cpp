#include "race/track/SearchArcs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace gf {
namespace {

// What the progress search has always tried: the arc lengths summed one by one.
std::vector<float> Summed(float from, float to, float step) {
    std::vector<float> arcs;
    for (float s = from; s <= to && arcs.size() < 100000; s += step) arcs.push_back(s);
    return arcs;
}

void ExpectSameArcs(float from, float to, float step, float hint) {
    const std::vector<float> summed = Summed(from, to, step);
    const SearchArcs arcs(from, to, step, hint);
    ASSERT_EQ(arcs.Count(), static_cast<long>(summed.size())) << from << " " << to << " " << step;
    long start = 0;
    for (long k = 0; k < arcs.Count(); ++k) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(arcs[k]),
                  std::bit_cast<std::uint32_t>(summed[static_cast<std::size_t>(k)]))
            << "from " << from << " step " << step << " arc " << k;
        if (summed[static_cast<std::size_t>(k)] <= hint) start = k;
    }
    EXPECT_EQ(arcs.Start(), start) << from << " " << step << " hint " << hint;
}

TEST(SearchArcsTest, ArcLengthsAreTheStepByStepSumsBitForBit) {
    // Windows inside one binade, across the powers of two, through zero, round a whole loop, and
    // steps that fall exactly halfway between two floats of the binade (600 lies among floats
    // 2^-14 apart; 1 + 2^-15 is half a spacing past a whole one): from an odd float such a step
    // rounds up once, then down.
    struct Case {
        float from, to, step, hint;
    };
    const Case cases[] = {
        {600.0f, 660.0f, 1.0f + 0x1p-15f, 630.0f},
        {600.0f + 0x1p-14f, 660.0f, 1.0f + 0x1p-15f, 630.0f},
        {600.0f, 660.0f, 0.9987f, 630.0f},
        {1000.5f, 1060.5f, 0.9413f, 1030.5f},
        {-29.3f, 30.7f, 0.9876f, 0.7f},
        {2.0f, 62.0f, 0.9876f, 32.0f},
        {0.0f, 1843.7f, 0.9721f, 0.0f},
        {3000.0f, 3060.0f, 1.0f + 0x1p-13f, 3090.0f},
        {700.0f, 760.0f, 0.9987f, 650.0f},
    };
    for (const Case& c : cases) ExpectSameArcs(c.from, c.to, c.step, c.hint);

    std::mt19937 random(19);
    std::uniform_real_distribution<float> start(-60.0f, 6000.0f);
    std::uniform_real_distribution<float> step(0.45f, 1.6f);
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        const float from = start(random);
        const float by = step(random);
        ExpectSameArcs(from, from + 60.0f, by, from + 30.0f);
    }
}

}  // namespace
}  // namespace gf
