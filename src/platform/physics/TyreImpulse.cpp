#include "platform/physics/TyreImpulse.h"

#include <algorithm>
#include <cmath>

namespace gf::detail {
namespace {
constexpr int kScanSteps = 8;
constexpr int kRootIterations = 16;
}  // namespace

float SolveTyreImpulse(float freeSlip, float kappa, float scale, const WheelFrictionCurve& curve) {
    if (freeSlip == 0.0f || !(scale > 0.0f) || !(kappa > 0.0f)) return 0.0f;
    const float slip = std::fabs(freeSlip);
    const float jMax = slip / kappa;
    // excess(j) < 0 while the curve still asks for more impulse than j; excess(jMax) ≥ 0.
    auto excess = [&](float j) { return j - scale * curve.Evaluate(std::max(slip - j * kappa, 0.0f)); };
    float lo = 0.0f, hi = jMax;
    float gLo = excess(lo), gHi = jMax;
    if (gLo >= 0.0f) return 0.0f;
    // Below the extremum the excess rises with j, so the root is the only one; beyond it the
    // curve falls and the first bracket on a coarse grid holds the smallest root.
    if (slip > curve.extremumSlip) {
        for (int i = 1; i < kScanSteps; ++i) {
            const float j = jMax * static_cast<float>(i) / kScanSteps;
            const float g = excess(j);
            if (g >= 0.0f) {
                hi = j;
                gHi = g;
                break;
            }
            lo = j;
            gLo = g;
        }
    }
    // Below the extremum the root is the only one and Newton's method on excess(j) (slope
    // 1 + scale·κ·curve') finds it in a few steps. Beyond it, or where a Newton step would
    // leave the bracket, an Illinois step (regula falsi that halves the weight of an end kept
    // twice) is taken instead, which stays with the root of the bracket the scan found.
    const bool single = slip <= curve.extremumSlip;
    const float tolerance = 1e-6f * jMax;
    float j = (lo * gHi - hi * gLo) / (gHi - gLo);
    int kept = 0;  // +1: lo was moved last, -1: hi was
    for (int i = 0; i < kRootIterations; ++i) {
        const float s = slip - j * kappa;
        float slope = 0.0f;
        const float g = j - scale * curve.EvaluateWithSlope(std::max(s, 0.0f), slope);
        if (g >= 0.0f) {
            hi = j;
            gHi = g;
            if (kept == -1) gLo *= 0.5f;
            kept = -1;
        } else {
            lo = j;
            gLo = g;
            if (kept == 1) gHi *= 0.5f;
            kept = 1;
        }
        const float gradient = 1.0f + (s > 0.0f ? scale * kappa * slope : 0.0f);
        float next = single && gradient > 0.0f ? j - g / gradient : lo;
        if (!(next > lo && next < hi)) next = (lo * gHi - hi * gLo) / (gHi - gLo);
        const bool done = std::fabs(next - j) <= tolerance || hi - lo <= tolerance;
        j = next;
        if (done) break;
    }
    return std::copysign(j, freeSlip);
}

}  // namespace gf::detail
