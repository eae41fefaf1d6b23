/*
 * Turns race numbers into display text, using a coloured label for the countdown and zero-padded
 * fields for the clock.
 */
#include "race/RaceLabels.h"

#include <cstdlib>

namespace gf {
namespace {
// The sign comes off before padding and goes back on last, so -1 gives "-01" and 7 gives "07".
std::string TwoDigits(int value) {
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}
}  // namespace

std::optional<CountdownLabel> CountdownLabelAt(float t) {
    if (t > 15.0f && t <= 20.0f) return CountdownLabel{"3", race_colors::kRed};
    if (t > 10.0f && t <= 15.0f) return CountdownLabel{"2", race_colors::kYellow};
    if (t > 5.0f && t <= 10.0f) return CountdownLabel{"1", race_colors::kGreen};
    if (t > 0.0f && t <= 5.0f) return CountdownLabel{"GO", race_colors::kGreen};
    return std::nullopt;
}

std::string FormatRaceClock(int seconds) { return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60); }

}  // namespace gf
