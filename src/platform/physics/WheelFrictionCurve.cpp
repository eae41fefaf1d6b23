#include "platform/physics/WheelTypes.h"

#include <algorithm>
#include <cmath>

namespace gf {

float WheelFrictionCurve::Evaluate(float slip) const {
    if (!std::isfinite(slip) || !std::isfinite(stiffness)) return 0.0f;
    const float s = std::fabs(slip);
    const float eS = std::max(extremumSlip, 1e-4f);
    const float eV = extremumValue * stiffness;
    const float aV = asymptoteValue * stiffness;
    float f;
    if (s < eS) {
        const float a = s / eS;
        f = eV * (-a * a * a + a * a + a);
    } else if (s < asymptoteSlip) {
        const float b = (s - eS) / (asymptoteSlip - eS);
        f = eV + (aV - eV) * (3.0f * b * b - 2.0f * b * b * b);
    } else {
        f = aV;
    }
    if (!std::isfinite(f)) return 0.0f;
    return slip < 0.0f ? -f : f;
}

float WheelFrictionCurve::Peak() const {
    const float peak = std::max(std::fabs(extremumValue), std::fabs(asymptoteValue)) * std::fabs(stiffness);
    return std::isfinite(peak) ? peak : 0.0f;
}

}  // namespace gf
