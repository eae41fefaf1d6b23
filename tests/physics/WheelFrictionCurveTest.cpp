#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace gf
