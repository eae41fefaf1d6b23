/*
 * Follows the wheels with a smoothed engine speed and sorts that speed into bands, using nothing
 * but the arguments.
 */
#include "vehicle/EngineModel.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace gf {

float DriveWheelRpm(float rpmSum, int driveWheels) {
    return driveWheels >= 2 ? rpmSum / static_cast<float>(driveWheels) : rpmSum;
}

float NextMotorRpm(float motorRPM, float wheelRpm, float gearRatio, float maxRpm, float limiterRpm) {
    // With 1000 rpm, wheels at 200 and ratio 9 this gives 950 + 90 = 1040. The absolute value lets
    // a negative reverse ratio raise the revs as well.
    const float next = 0.95f * motorRPM + 0.05f * std::fabs(wheelRpm * gearRatio);
    return next > maxRpm ? limiterRpm : next;
}

int EfficiencyBand(float motorRPM, float bandWidth, int bandCount) {
    // Written as a negation so that a NaN width also gives band 0.
    if (!(bandWidth > 0.0f) || !std::isfinite(motorRPM)) return 0;
    // Limit before converting, so a huge quotient never overflows the int.
    const float band = std::trunc(motorRPM / bandWidth);
    return static_cast<int>(Clamp(band, 0.0f, static_cast<float>(bandCount - 1)));
}

}  // namespace gf
