#pragma once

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

}  // namespace gf::detail
