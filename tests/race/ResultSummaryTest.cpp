/*
 * Compares the whole result text, line breaks included, for each way a race can end, then checks
 * the ordinal endings that the table does not reach.
 */
#include <gtest/gtest.h>

#include "race/ResultSummary.h"

namespace gf {
namespace {

TEST(ResultSummary, DescribesTheEndingTimesCashAndUnlockInPlainWords) {
    using Ending = RaceFigures::Ending;
    struct Case {
        RaceFigures figures;
        const char* expected;
    };
    // Times are rounded to tenths before they are split into minutes: 199.99 becomes 3:20.0, not
    // 3:19.10 or 2:80.0. A missing best lap prints "-", a missing unlock drops the last line, and
    // the place of 0 in the unfinished races is not printed.
    const Case cases[] = {
        {{Ending::Finished, true, 1, 4, 92.43, 44.96, 500, 1750, 2},
         "Finished 1st of 4\nRace time 1:32.4    Best lap 0:45.0\nCash earned +500    Balance 1750\nLevel 2 unlocked!"},
        {{Ending::Finished, true, 2, 6, 61.0, 30.0, 500, 500, std::nullopt},
         "Finished 2nd of 6\nRace time 1:01.0    Best lap 0:30.0\nCash earned +500    Balance 500"},
        {{Ending::Finished, false, 3, 4, 600.04, 199.99, 250, 250, std::nullopt},
         "Finished 3rd of 4\nRace time 10:00.0    Best lap 3:20.0\nCash earned +250    Balance 250"},
        {{Ending::Destroyed, false, 0, 5, 12.3, std::nullopt, 75, 80, std::nullopt},
         "Your car was destroyed\nRace time 0:12.3    Best lap -\nCash earned +75    Balance 80"},
        {{Ending::OutOfTime, false, 0, 5, 240.0, 70.5, 0, 0, std::nullopt},
         "Out of time\nRace time 4:00.0    Best lap 1:10.5\nCash earned +0    Balance 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeRace(c.figures), c.expected);
    // 11 takes "th" although it ends in 1, while 22 takes "nd" as 2 does. The 21 characters reach
    // just past the line break.
    EXPECT_EQ(DescribeRace({Ending::Finished, false, 11, 12, 0, {}, 0, 0, {}}).substr(0, 21), "Finished 11th of 12\nR");
    EXPECT_EQ(DescribeRace({Ending::Finished, false, 22, 30, 0, {}, 0, 0, {}}).substr(0, 13), "Finished 22nd");
}

}  // namespace
}  // namespace gf
