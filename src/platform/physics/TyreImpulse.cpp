#include "platform/physics/TyreImpulse.h"

#include <algorithm>
#include <cmath>

namespace gf::detail {
namespace {

constexpr int kNewtonIterations = 16;

/// The root of an increasing function q on [lo, hi] (q(lo) ≤ 0 ≤ q(hi)) by Newton's method from
/// `s`, bisecting whenever a step would leave the bracket. `q(s, slope)` returns q and sets q'.
template <class Q>
float RootInBracket(const Q& q, float lo, float hi, float s, float tolerance) {
    for (int i = 0; i < kNewtonIterations; ++i) {
        float slope = 0.0f;
        const float value = q(s, slope);
        if (value == 0.0f) return s;
        if (value > 0.0f) {
            hi = s;
        } else {
            lo = s;
        }
        const float newton = slope > 0.0f ? s - value / slope : lo;
        // A step this short ends it, even one that rounds onto an end of the bracket.
        if (std::fabs(newton - s) <= tolerance && newton >= lo && newton <= hi) return newton;
        s = newton > lo && newton < hi ? newton : 0.5f * (lo + hi);
        if (hi - lo <= tolerance) break;
    }
    return s;
}

}  // namespace

// The equation is solved for the slip s the contact keeps, J = (slip − s)/κ, as the largest root
// in [0, slip] of q(s) = s − slip + m·F(s) with m = scale·κ. F is a cubic on each of its three
// pieces, so the pieces are visited from high slip down: on the flat asymptote the root is
// direct; on the falling blend q has at most two turning points, found in closed form, and the
// highest monotone run where q changes sign holds the root; below the extremum q rises, so its
// root is the only one there. Newton's method starts from the linear curve's answer, which lies
// at or above the root, and is done in two or three steps.
TyreAxis::TyreAxis(float kappa, float scale, const WheelFrictionCurve& curve)
    : kappa_(kappa), scale_(scale), m_(scale * kappa) {
    eS_ = std::max(curve.extremumSlip, 1e-4f);
    aS_ = curve.asymptoteSlip;
    eV_ = curve.extremumValue * curve.stiffness;
    // A curve that would push against the slip gives no grip there.
    aV_ = std::max(curve.asymptoteValue * curve.stiffness, 0.0f);
    usable_ = m_ > 0.0f && eV_ > 0.0f && std::isfinite(m_ * eV_) && std::isfinite(aV_) && std::isfinite(aS_);

    // The flat part: F = aV for s ≥ aS, or for s ≥ eS when the extremum lies past the asymptote.
    flatFrom_ = aS_ > eS_ ? aS_ : eS_;
    flatSlipDrop_ = m_ * aV_;
    flatImpulse_ = scale_ * aV_;

    // Below the extremum: F = eV·(−a³ + a² + a), a = s/eS.
    k_ = m_ * eV_ / eS_;
    onePlusK_ = 1.0f + k_;
}

bool TyreAxis::RootOnBlend(float slip, float top, float tolerance, float& kept) const {
    // F = eV + (aV − eV)·(3b² − 2b³), met only when aS > eS.
    const float width = aS_ - eS_;
    const float drop = aV_ - eV_;
    const auto blend = [&](float s, float& slope) {
        const float b = (s - eS_) / width;
        slope = 1.0f + m_ * drop * 6.0f * b * (1.0f - b) / width;
        return s - slip + m_ * (eV_ + drop * b * b * (3.0f - 2.0f * b));
    };
    // q' = 0 where 6b(1 − b) = width/(m·(eV − aV)): at most two turning points.
    float splits[3];
    int count = 0;
    if (drop < 0.0f) {
        const float disc = 1.0f - 2.0f * width / (-m_ * drop * 3.0f);
        if (disc > 0.0f) {
            const float root = 0.5f * std::sqrt(disc);
            for (const float b : {0.5f + root, 0.5f - root}) {
                const float s = eS_ + width * b;
                if (s > eS_ && s < top) splits[count++] = s;
            }
        }
    }
    splits[count++] = eS_;
    float hi = top;
    for (int i = 0; i < count; ++i) {
        const float lo = splits[i];
        float unused = 0.0f;
        if (blend(lo, unused) <= 0.0f) {
            kept = RootInBracket(blend, lo, hi, hi, tolerance);
            return true;
        }
        hi = lo;
    }
    return false;
}

float TyreAxis::RootBelowExtremum(float slip, float top, float tolerance) const {
    // q rises from q(0) = −slip.
    const auto rise = [&](float s, float& slope) {
        const float a = s / eS_;
        slope = 1.0f + k_ * (1.0f + a * (2.0f - 3.0f * a));
        return s - slip + k_ * s * (1.0f + a * (1.0f - a));
    };
    // The linear curve F = eV·a lies below the cubic, so its root is at or above the cubic's.
    const float start = std::min(slip / onePlusK_, top);
    return RootInBracket(rise, 0.0f, top, start, tolerance);
}

}  // namespace gf::detail
