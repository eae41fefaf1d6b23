/*
 * Evaluates a tyre friction curve and its slope in three pieces: a cubic rise to the extremum, a
 * smooth blend to the asymptote, then a constant.
 */
#include "platform/physics/WheelTypes.h"

#include <algorithm>
#include <cmath>

namespace gf {

float WheelFrictionCurve::Evaluate(float slip) const {
    float slope;
    return EvaluateWithSlope(slip, slope);
}

float WheelFrictionCurve::EvaluateWithSlope(float slip, float& slope) const {
    slope = 0.0f;
    if (!std::isfinite(slip) || !std::isfinite(stiffness)) return 0.0f;
    const float s = std::fabs(slip);
    const float eS = std::max(extremumSlip, 1e-4f);
    const float eV = extremumValue * stiffness;
    const float aV = asymptoteValue * stiffness;
    float f, d;
    if (s < eS) {
        const float a = s / eS;
        // At a = 0.5 this gives 0.625·eV; at a = 1 it reaches eV with slope 0, meeting the blend
        // without a kink.
        f = eV * (-a * a * a + a * a + a);
        d = eV / eS * (-3.0f * a * a + 2.0f * a + 1.0f);
    } else if (s < asymptoteSlip) {
        // Positive here, since eS ≤ s < asymptoteSlip, so the division holds.
        const float width = asymptoteSlip - eS;
        const float b = (s - eS) / width;
        f = eV + (aV - eV) * (3.0f * b * b - 2.0f * b * b * b);
        d = (aV - eV) * (6.0f * b - 6.0f * b * b) / width;
    } else {
        f = aV;
        d = 0.0f;
    }
    if (!std::isfinite(f)) return 0.0f;
    // The curve is odd in the slip, so its slope is even.
    slope = std::isfinite(d) ? d : 0.0f;
    return slip < 0.0f ? -f : f;
}

}  // namespace gf
