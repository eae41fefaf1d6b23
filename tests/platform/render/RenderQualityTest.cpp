/*
 * Checks how quality levels are read from names and numbers, that their profiles rise in cost, and
 * how a share thins a count. Low, Medium and High must survive a round trip through both forms,
 * and other input must give an empty result instead of a default level.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

namespace gf {
namespace {

TEST(RenderQuality, NamesAndStoredNumbersReadBackAndNothingElseDoes) {
    for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
        EXPECT_EQ(ParseRenderQuality(NameOf(quality)), quality);
        EXPECT_EQ(RenderQualityFromNumber(static_cast<int>(quality)), quality);
    }
    EXPECT_EQ(ParseRenderQuality("LOW"), RenderQuality::Low);
    EXPECT_EQ(ParseRenderQuality("Medium"), RenderQuality::Medium);
    // Case is ignored but the whole name must match: no trailing space, shortened or longer word,
    // or digit.
    for (const char* text : {"", "ultra", "1", "low ", "hi", "highest"}) {
        EXPECT_FALSE(ParseRenderQuality(text)) << text;
    }
    // The last entry is the smallest int, written as a difference because 2147483648 does not fit
    // an int literal.
    for (int number : {-1, 3, 1000, -2147483647 - 1}) EXPECT_FALSE(RenderQualityFromNumber(number)) << number;
}

TEST(RenderQuality, EachLevelCostsLessThanTheOneAbove) {
    const QualityProfile low = ProfileOf(RenderQuality::Low);
    const QualityProfile medium = ProfileOf(RenderQuality::Medium);
    const QualityProfile high = ProfileOf(RenderQuality::High);
    EXPECT_EQ(high.renderScale, 1.0f);
    EXPECT_EQ(high.particleShare, 1.0f);
    for (const auto& [cheaper, dearer] : {std::pair{low, medium}, std::pair{medium, high}}) {
        EXPECT_LT(cheaper.renderScale, dearer.renderScale);
        EXPECT_LT(cheaper.particleShare, dearer.particleShare);
        EXPECT_LT(cheaper.shadowTaps, dearer.shadowTaps);
        // From here on neighbouring levels may share a value; the three above must strictly rise.
        EXPECT_LE(cheaper.shadowMapSize, dearer.shadowMapSize);
        EXPECT_LE(cheaper.msaaSamples, dearer.msaaSamples);
        EXPECT_LE(cheaper.localLights, dearer.localLights);
    }
}

TEST(RenderQuality, ShareOfCountKeepsAtLeastOneOfAnything) {
    struct Case {
        int count;
        float share;
        int kept;
    };
    // Counts of zero or less come back unchanged. 2 x 0.35 = 0.7 gives 1, and 1 x 0.35 is held at
    // 1 instead of dropping to 0. A share above 1 adds nothing, and a negative one still leaves 1.
    for (const Case& c : {Case{0, 0.35f, 0}, Case{-3, 0.35f, -3}, Case{1, 0.35f, 1}, Case{2, 0.35f, 1},
                          Case{100, 0.35f, 35}, Case{100, 1.0f, 100}, Case{7, 1.0f, 7}, Case{100, 5.0f, 100},
                          Case{100, -1.0f, 1}}) {
        EXPECT_EQ(ShareOfCount(c.count, c.share), c.kept) << c.count << " at " << c.share;
    }
}

}  // namespace
}  // namespace gf
