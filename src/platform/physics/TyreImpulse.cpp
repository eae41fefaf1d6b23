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
float SolveTyreImpulse(float freeSlip, float kappa, float scale, const WheelFrictionCurve& curve) {
    const float slip = std::fabs(freeSlip);
    const float m = scale * kappa;
    const float eS = std::max(curve.extremumSlip, 1e-4f);
    const float aS = curve.asymptoteSlip;
    const float eV = curve.extremumValue * curve.stiffness;
    // A curve that would push against the slip gives no grip there.
    const float aV = std::max(curve.asymptoteValue * curve.stiffness, 0.0f);
    const float jMax = slip / kappa;
    if (!(slip > 0.0f) || !(m > 0.0f) || !(eV > 0.0f) || !std::isfinite(m * eV) || !std::isfinite(aV) ||
        !std::isfinite(jMax) || !std::isfinite(aS)) {
        return 0.0f;
    }
    const float tolerance = 1e-6f * slip;
    const auto impulse = [&](float keptSlip) { return std::copysign((slip - keptSlip) / kappa, freeSlip); };

    // The flat part: F = aV for s ≥ aS, or for s ≥ eS when the extremum lies past the asymptote.
    const float flatFrom = aS > eS ? aS : eS;
    float top = slip;  // the search runs down from here; q(top) ≥ 0
    if (slip >= flatFrom) {
        if (slip - m * aV >= flatFrom) return std::copysign(std::min(scale * aV, jMax), freeSlip);
        top = flatFrom;
    }

    if (top > eS) {
        // The blend from the extremum down to the asymptote: F = eV + (aV − eV)·(3b² − 2b³).
        const float width = aS - eS;
        const float drop = aV - eV;
        const auto blend = [&](float s, float& slope) {
            const float b = (s - eS) / width;
            slope = 1.0f + m * drop * 6.0f * b * (1.0f - b) / width;
            return s - slip + m * (eV + drop * b * b * (3.0f - 2.0f * b));
        };
        // q' = 0 where 6b(1 − b) = width/(m·(eV − aV)): at most two turning points.
        float splits[3];
        int count = 0;
        if (drop < 0.0f) {
            const float disc = 1.0f - 2.0f * width / (-m * drop * 3.0f);
            if (disc > 0.0f) {
                const float root = 0.5f * std::sqrt(disc);
                for (const float b : {0.5f + root, 0.5f - root}) {
                    const float s = eS + width * b;
                    if (s > eS && s < top) splits[count++] = s;
                }
            }
        }
        splits[count++] = eS;
        float hi = top;
        for (int i = 0; i < count; ++i) {
            const float lo = splits[i];
            float unused = 0.0f;
            if (blend(lo, unused) <= 0.0f) {
                return impulse(RootInBracket(blend, lo, hi, hi, tolerance));
            }
            hi = lo;
        }
        top = eS;  // q(eS) > 0: the root is below the extremum
    }

    // Below the extremum: F = eV·(−a³ + a² + a), a = s/eS; q rises from q(0) = −slip.
    const float k = m * eV / eS;
    const auto rise = [&](float s, float& slope) {
        const float a = s / eS;
        slope = 1.0f + k * (1.0f + a * (2.0f - 3.0f * a));
        return s - slip + k * s * (1.0f + a * (1.0f - a));
    };
    // The linear curve F = eV·a lies below the cubic, so its root is at or above the cubic's.
    const float start = std::min(slip / (1.0f + k), top);
    return impulse(RootInBracket(rise, 0.0f, top, start, tolerance));
}

}  // namespace gf::detail
