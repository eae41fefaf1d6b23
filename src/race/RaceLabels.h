#pragma once

#include <optional>
#include <string>

#include <glm/vec4.hpp>

namespace gf {

/// Colours of the race labels (8-bit channels, full opacity).
namespace race_colors {
constexpr glm::vec4 Rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
inline constexpr glm::vec4 kRed = Rgb8(255, 0, 0);
inline constexpr glm::vec4 kYellow = Rgb8(255, 235, 4);
inline constexpr glm::vec4 kGreen = Rgb8(0, 255, 0);
}  // namespace race_colors

/// What the start countdown label shows.
struct CountdownLabel {
    const char* text;
    glm::vec4 color;
};

/// The label for countdown value `t`, in bands 5 units wide: (15, 20] red "3", (10, 15] yellow
/// "2", (5, 10] green "1", (0, 5] green "GO". Nothing above 20 or at 0 and below, where the
/// label is left as it is.
std::optional<CountdownLabel> CountdownLabelAt(float t);

/// The race clock text for `seconds`: minutes and seconds, each at least two digits with
/// leading zeros ("02:05" for 125). A negative part keeps its sign ("00:-01").
std::string FormatRaceClock(int seconds);

}  // namespace gf
