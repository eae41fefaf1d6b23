#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/TyreImpulse.h"
#include "platform/physics/WheelTypes.h"

namespace gf {
namespace {

TEST(WheelFrictionCurve, MatchesHandComputedPoints) {
    // The car's forward curve: extremum 20000 at slip 2, asymptote 5000 from slip 20, stiffness 2.
    WheelFrictionCurve forward{2.0f, 20000.0f, 20.0f, 5000.0f, 2.0f};
    const struct {
        float slip;
        float force;
    } points[] = {
        {0.0f, 0.0f},
        {1.0f, 40000.0f * (-0.125f + 0.25f + 0.5f)},  // a = 0.5
        {2.0f, 40000.0f},
        {11.0f, 40000.0f - 30000.0f * 0.5f},  // b = 0.5: halfway down
        {20.0f, 10000.0f},
        {80.0f, 10000.0f},
        {-1.0f, -40000.0f * 0.625f},  // odd
    };
    for (const auto& p : points) EXPECT_NEAR(forward.Evaluate(p.slip), p.force, 1e-2f) << p.slip;
    EXPECT_FLOAT_EQ(forward.Peak(), 40000.0f);
}

TEST(WheelFrictionCurve, ExtremumBeyondAsymptoteRisesThenHolds) {
    // Sideways with a large steer: extremum slip 2.5 passes the asymptote slip 2.
    WheelFrictionCurve side{2.5f, 20000.0f, 2.0f, 7500.0f, 1.0f};
    EXPECT_NEAR(side.Evaluate(1.25f), 20000.0f * 0.625f, 1e-2f);
    EXPECT_NEAR(side.Evaluate(2.4f), 20000.0f * (-0.884736f + 0.9216f + 0.96f), 1.0f);
    EXPECT_FLOAT_EQ(side.Evaluate(2.5f), 7500.0f);
    EXPECT_FLOAT_EQ(side.Evaluate(10.0f), 7500.0f);
}

TEST(WheelFrictionCurve, BadInputGivesNoForce) {
    WheelFrictionCurve curve;
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    curve.stiffness = std::numeric_limits<float>::infinity();
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(curve.Peak(), 0.0f);
}

TEST(WheelFrictionCurve, SlopeMatchesTheCurve) {
    const WheelFrictionCurve curves[] = {{2.0f, 20000.0f, 20.0f, 5000.0f, 2.0f}, {2.5f, 20000.0f, 2.0f, 7500.0f, 1.0f}};
    for (const WheelFrictionCurve& curve : curves) {
        for (float slip : {-15.0f, -1.0f, 0.3f, 1.9f, 2.2f, 7.0f, 19.0f, 30.0f}) {
            float slope = 0.0f;
            EXPECT_EQ(curve.EvaluateWithSlope(slip, slope), curve.Evaluate(slip));
            const float h = 1e-3f;
            const float numeric = (curve.Evaluate(slip + h) - curve.Evaluate(slip - h)) / (2.0f * h);
            EXPECT_NEAR(slope, numeric, 2e-3f * std::fabs(numeric) + 20.0f) << slip;
        }
    }
}

/// The tyre's implicit impulse: the smallest J ≥ 0 with J = scale · curve(slip − J·κ).
TEST(TyreImpulse, FindsTheSmallestRootOfTheImplicitImpulse) {
    const WheelFrictionCurve forward{2.0f, 20000.0f, 20.0f, 5000.0f, 2.0f};
    const WheelFrictionCurve sideways{2.5f, 20000.0f, 2.0f, 7500.0f, 1.0f};
    const WheelFrictionCurve cornering{0.91f, 20000.0f, 2.0f, 7500.0f, 1.43f};
    const struct {
        float slip, kappa, scale;
        const WheelFrictionCurve* curve;
    } cases[] = {
        {0.5f, 1.0f / 375.0f, 0.02f, &forward},    // below the extremum: one root
        {6.0f, 1.0f / 375.0f, 0.02f, &forward},    // past it, falling: the first root
        {40.0f, 1.0f / 375.0f, 0.02f, &forward},   // on the asymptote
        {-2.0f, 1.0f / 375.0f, 0.02f, &sideways},  // negative slip, extremum past the asymptote
        {1.0f, 1.0f / 1500.0f, 0.04f, &sideways},  // heavy: the impulse saturates the curve
        {0.01f, 0.01f, 0.001f, &forward},          // tiny
        // past the extremum the excess touches zero twice close together, early on
        {-2.61f, 0.0242f, 0.00264f, &cornering},
    };
    for (const auto& c : cases) {
        const float j = detail::TyreAxis(c.kappa, c.scale, *c.curve).Impulse(c.slip);
        EXPECT_EQ(std::signbit(j), std::signbit(c.slip)) << c.slip;
        const float slip = std::fabs(c.slip), mag = std::fabs(j);
        auto excess = [&](float x) { return x - c.scale * c.curve->Evaluate(std::max(slip - x * c.kappa, 0.0f)); };
        EXPECT_NEAR(excess(mag), 0.0f, 1e-4f * (1.0f + mag)) << c.slip;
        // No earlier root: the excess stays below zero on a fine grid short of it.
        for (int i = 1; i < 400; ++i) {
            const float x = mag * static_cast<float>(i) / 400.0f;
            if (x < mag * 0.999f) {
                EXPECT_LT(excess(x), 0.0f) << c.slip << " at " << x;
            }
        }
    }
    EXPECT_EQ(detail::TyreAxis(0.01f, 0.02f, forward).Impulse(0.0f), 0.0f);
    EXPECT_EQ(detail::TyreAxis(0.0f, 0.02f, forward).Impulse(3.0f), 0.0f);
    EXPECT_EQ(detail::TyreAxis().Impulse(3.0f), 0.0f);  // an axis never set up gives no grip
}

}  // namespace
}  // namespace gf
