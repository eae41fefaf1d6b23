#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace gf {

// What the dashboard shows for a car's state: pure functions, so the rules stand apart from
// the widgets they are written into.

inline constexpr glm::vec4 kGearGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kGearRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kGearWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// The gear text and its colour.
struct GearReadout {
    std::string text;
    glm::vec4 color;
};

/// Automatic gearbox: a forward gear (≥ 1) above speed 1 shows its number in green, any other
/// gear above speed 1 a red "R", and at speed 1 or below a white "N". Manual gearbox: neutral
/// shows a white "N", a gear other than 0 its number in green, gear 0 a red "R".
GearReadout ReadGear(bool automaticGear, int currentGear, bool neutralGear, float speed);

/// The speed truncated toward zero as a decimal integer ("0" for a non-finite speed).
std::string SpeedReadout(float speed);

/// The needle angle in degrees: engine speed / 20 − 105, kept within [−180, 90]. So −105 at
/// standstill and 90 from 3900 up.
float TachometerAngle(float motorRPM);

/// "green", "red" or "white" for the three gear colours, else "r,g,b,a" (for traces).
std::string GearColorName(const glm::vec4& color);

}  // namespace gf
