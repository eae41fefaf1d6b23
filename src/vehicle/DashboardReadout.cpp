/*
 * Turns plain car values into the text, colour and angle of a dashboard, keeping nothing between
 * calls.
 */
#include "vehicle/DashboardReadout.h"

#include <cmath>
#include <sstream>

#include "platform/math/MathUtil.h"

namespace gf {

GearReadout ReadGear(bool automaticGear, int currentGear, bool neutralGear, float speed) {
    const bool moving = speed > 1.0f;
    // The manual gearbox ignores speed: gear 3 at standstill still shows a green 3, where an
    // automatic shows N.
    const bool number = automaticGear ? currentGear >= 1 && moving : !neutralGear && currentGear != 0;
    if (number) return {std::to_string(currentGear), kGearGreen};
    const bool neutral = automaticGear ? !moving : neutralGear;
    return neutral ? GearReadout{"N", kGearWhite} : GearReadout{"R", kGearRed};
}

std::string SpeedReadout(float speed) {
    // A NaN has no integer value, so it is turned away before the conversion.
    if (!std::isfinite(speed)) return "0";
    // Beyond ±1e9 no car goes; the limit keeps the conversion defined.
    const double whole = std::trunc(Clamp(static_cast<double>(speed), -1e9, 1e9));
    return std::to_string(static_cast<long long>(whole));
}

// For example, 1500 rpm gives 75 − 105 = −30 degrees.
float TachometerAngle(float motorRPM) { return Clamp(motorRPM / 20.0f - 105.0f, -180.0f, 90.0f); }

std::string GearColorName(const glm::vec4& color) {
    // Exact comparison is enough because ReadGear hands out these same constants.
    if (color == kGearGreen) return "green";
    if (color == kGearRed) return "red";
    if (color == kGearWhite) return "white";
    std::ostringstream out;
    out << color.x << ',' << color.y << ',' << color.z << ',' << color.w;
    return out.str();
}

}  // namespace gf
