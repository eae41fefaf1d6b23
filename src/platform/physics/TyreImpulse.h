#pragma once

#include "platform/physics/WheelTypes.h"

namespace gf::detail {

/// The implicit tyre impulse of one axis over a step: the smallest J ≥ 0 (signed like
/// `freeSlip`) with J = scale·curve(freeSlip − J·kappa), where `freeSlip` is the slip the
/// contact would have without friction and `kappa` how much slip one unit of impulse removes.
float SolveTyreImpulse(float freeSlip, float kappa, float scale, const WheelFrictionCurve& curve);

}  // namespace gf::detail
