/*
 * Pins the text of the race clock and the bands of the start countdown with tables of inputs and
 * exact results.
 */
#include <gtest/gtest.h>

#include "race/RaceLabels.h"

namespace gf {
namespace {

// Minutes never roll over into hours, so 6000 seconds gives "100:00", and a negative time keeps
// its sign on the seconds.
TEST(RaceLabelsTest, ClockShowsMinutesAndSecondsWithLeadingZeros) {
    const std::pair<int, const char*> cases[] = {{125, "02:05"}, {29, "00:29"},    {0, "00:00"},
                                                 {600, "10:00"}, {6000, "100:00"}, {-1, "00:-01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatRaceClock(seconds), text) << seconds;
}

// With 15.0 already in the lower band, "3" covers times above 15 up to 20. Zero and anything above
// 20 have no label, written as nullptr here.
TEST(RaceLabelsTest, CountdownBandsIncludeTheirUpperEdge) {
    const std::pair<float, const char*> cases[] = {{20.5f, nullptr}, {20.0f, "3"}, {15.01f, "3"}, {15.0f, "2"},
                                                   {10.0f, "1"},     {5.0f, "GO"}, {0.01f, "GO"}, {0.0f, nullptr}};
    for (const auto& [t, text] : cases) {
        const auto label = CountdownLabelAt(t);
        ASSERT_EQ(label.has_value(), text != nullptr) << t;
        if (label) {
            EXPECT_STREQ(label->text, text) << t;
        }
    }
    EXPECT_EQ(CountdownLabelAt(12.0f)->color, race_colors::kYellow);
}

}  // namespace
}  // namespace gf
