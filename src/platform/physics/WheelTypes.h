#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/base/Handle.h"

namespace gf {

class Collider;

/// Suspension spring of a wheel: force = spring·(compression − targetPosition·travel)
/// + damper·(compression speed), never pulling. targetPosition 0 rests the spring at full
/// extension, 1 at full compression.
struct JointSpring {
    float spring = 35000.0f;      ///< N/m
    float damper = 4500.0f;       ///< N·s/m
    float targetPosition = 0.0f;  ///< 0..1 of the suspension travel
};

/// Tyre force against slip speed, odd in the slip. Slips are speeds in m/s; values are forces
/// in newtons at the wheel's rest load, all multiplied by `stiffness`. Rises from 0 with slope
/// extremumValue/extremumSlip to extremumValue at extremumSlip, then blends smoothly to
/// asymptoteValue at asymptoteSlip and stays there.
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffness = 1.0f;

    /// The force for a slip (sign follows the slip). Bad fields give 0 rather than NaN.
    float Evaluate(float slip) const;
    /// Evaluate, also giving the curve's slope d force / d slip there (0 for bad fields).
    float EvaluateWithSlope(float slip, float& slope) const;
    /// The largest force the curve reaches, for the friction ellipse.
    float Peak() const {
        const float peak = std::max(std::fabs(extremumValue), std::fabs(asymptoteValue)) * std::fabs(stiffness);
        return std::isfinite(peak) ? peak : 0.0f;
    }
};

/// Where a wheel touches the ground, as the last physics step found it.
struct WheelHit {
    glm::vec3 point{0.0f};        ///< contact point on the ground
    glm::vec3 normal{0.0f};       ///< ground normal there
    glm::vec3 forwardDir{0.0f};   ///< rolling direction along the ground
    glm::vec3 sidewaysDir{0.0f};  ///< the wheel's right along the ground
    /// The ground collider; reads empty once that collider is destroyed, so a hit kept across
    /// frames never points at freed memory.
    Ref<Collider> collider;
    float force = 0.0f;  ///< suspension load in newtons
    /// Ground speed along forwardDir minus the tread speed, m/s: negative while driving,
    /// positive while braking.
    float forwardSlip = 0.0f;
    /// Sliding speed of the contact along sidewaysDir, m/s.
    float sidewaysSlip = 0.0f;
};

}  // namespace gf
