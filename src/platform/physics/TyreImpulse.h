#pragma once

#include <algorithm>
#include <cmath>

#include "platform/physics/WheelTypes.h"

namespace gf::detail {

/// One axis of a tyre contact over a step: the implicit impulse for a slip, with how much slip
/// one unit of impulse removes (`kappa`), the curve's scale and the curve fixed for the step.
/// What depends on those alone (the curve's pieces, the checks on bad fields, the constants of
/// the rise below the extremum, where nearly every root lies) is worked out once, when the axis
/// is made; the wheel step asks an axis several times (once per friction pass).
class TyreAxis {
public:
    TyreAxis() = default;
    TyreAxis(float kappa, float scale, const WheelFrictionCurve& curve);

    /// The smallest J ≥ 0 (signed like `freeSlip`) with J = scale·curve(freeSlip − J·kappa),
    /// where `freeSlip` is the slip the contact would have without friction.
    float Impulse(float freeSlip) const;

private:
    /// The largest root on the falling blend from the extremum down to the asymptote below
    /// `top`, into `kept`; false when q(eS) > 0 and the root lies below the extremum.
    bool RootOnBlend(float slip, float top, float tolerance, float& kept) const;
    float RootBelowExtremum(float slip, float top, float tolerance) const;

    float kappa_ = 0.0f, scale_ = 0.0f;
    float m_ = 0.0f;  // scale·kappa
    float eS_ = 0.0f, aS_ = 0.0f, eV_ = 0.0f, aV_ = 0.0f;
    bool usable_ = false;  // the curve gives grip: no bad field, no pull against the slip
    float flatFrom_ = 0.0f, flatSlipDrop_ = 0.0f, flatImpulse_ = 0.0f;
    float k_ = 0.0f, onePlusK_ = 0.0f;  // below the extremum
};

// Inline: the wheel step asks two axes every friction pass; the searches stay out of line.
inline float TyreAxis::Impulse(float freeSlip) const {
    const float slip = std::fabs(freeSlip);
    const float jMax = slip / kappa_;
    if (!usable_ || !(slip > 0.0f) || !std::isfinite(jMax)) return 0.0f;
    const float tolerance = 1e-6f * slip;

    float top = slip;  // the search runs down from here; q(top) ≥ 0
    if (slip >= flatFrom_) {
        if (slip - flatSlipDrop_ >= flatFrom_) return std::copysign(std::min(flatImpulse_, jMax), freeSlip);
        top = flatFrom_;
    }
    if (top > eS_) {
        float kept;
        if (RootOnBlend(slip, top, tolerance, kept)) return std::copysign((slip - kept) / kappa_, freeSlip);
        top = eS_;  // q(eS) > 0: the root is below the extremum
    }
    const float kept = RootBelowExtremum(slip, top, tolerance);
    return std::copysign((slip - kept) / kappa_, freeSlip);
}

}  // namespace gf::detail
