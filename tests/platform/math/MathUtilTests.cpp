/*
 * Checks the stepping, interpolation, range and angle helpers, largely through tables of inputs
 * and expected results. The smoothing tests instead run many frames, feeding each result and the
 * velocity back into the next call, and check every step as well as the end value. Edge cases such
 * as equal ends, zero lengths and zero time steps are covered because a plain formula would divide
 * by zero there.
 */
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace gf {
namespace {

constexpr float kEps = 1e-5f;

TEST(MathUtil, MoveTowardsStepsWithoutOvershoot) {
    struct Case {
        float current, target, maxStep, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3},    // plain step up
        {0, -10, 3, -3},  // toward a lower target
        {9, 10, 3, 10},   // within reach: lands exactly
        {0, 2, 100, 2},   // huge step never passes the target
        {5, 5, 1, 5},     // already there
        {0, 10, -2, -2},  // negative step moves away
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxStep), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxStep;
    }
}

TEST(MathUtil, MoveTowardsPointMovesAlongTheLine) {
    // The target is 5 away, so a step of 2.5 lands halfway at (1.5, 0, 2), where x / z is still
    // 0.75.
    const glm::vec3 step = MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 0, 4), 2.5f);
    EXPECT_NEAR(glm::length(step), 2.5f, kEps);
    EXPECT_NEAR(step.x / step.z, 0.75f, kEps);
    EXPECT_EQ(MoveTowards(glm::vec3(1, 1, 1), glm::vec3(1, 1, 2), 5.0f), glm::vec3(1, 1, 2));
    // With no distance to cover, normalizing the direction would divide 0 by 0 and give NaN, so
    // the point must come back unchanged.
    EXPECT_EQ(MoveTowards(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), 0.0f), glm::vec3(1, 2, 3));
}

TEST(MathUtil, LerpClampsT) {
    struct Case {
        float t, expected;
    };
    // Within range, t = 0.25 gives 2 + 8 * 0.25 = 4. The values -1 and 3 clamp to the two ends.
    const Case cases[] = {{-1, 2}, {0, 2}, {0.25f, 4}, {1, 10}, {3, 10}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Lerp(2.0f, 10.0f, c.t), c.expected) << "t=" << c.t;
    EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(4, 8, -4), 2.0f), glm::vec3(4, 8, -4));
    EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(4, 8, -4), 0.5f), glm::vec3(2, 4, -2));
}

TEST(MathUtil, InverseLerpClampsAndHandlesEqualEnds) {
    struct Case {
        float a, b, v, expected;
    };
    // The reversed range works by the same formula: (4 - 10) / (2 - 10) = 0.75. Equal ends yield 0
    // whatever the value.
    const Case cases[] = {
        {2, 10, 4, 0.25f}, {2, 10, -5, 0}, {2, 10, 50, 1}, {10, 2, 4, 0.75f},  // reversed range
        {3, 3, 3, 0},      {3, 3, 7, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.v), c.expected);
}

TEST(MathUtil, ClampRepeatAndSign) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp01(0.5f), 0.5f);
    EXPECT_EQ(Clamp01(2.0f), 1.0f);

    struct Case {
        float x, length, expected;
    };
    const Case cases[] = {
        {370, 360, 10},  {-10, 360, 350},    {-720, 360, 0},   {360, 360, 0},
        {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}, {-1e-7f, 360, 0},  // would round onto 360
        {5, 0, 0},                                              // no length: safe 0
    };
    for (const Case& c : cases) {
        const float r = Repeat(c.x, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f) << "Repeat(" << c.x << ", " << c.length << ")";
        // The result lies in a half-open range, which the tolerance above cannot prove: 360 itself
        // would be wrong for a length of 360. A length of 0 has no such range, so it is left out.
        if (c.length > 0) {
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, c.length);
        }
    }

    // Zero counts as positive, including negative zero, so the result is never 0.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_EQ(Sign(-1e-20f), -1.0f);
}

TEST(MathUtil, DeltaAngleTakesTheShorterWay) {
    struct Case {
        float current, target, expected;
    };
    // From 350 to 10 the raw difference is -340, which wraps to 20. From 0 to 540 it wraps to 180,
    // and a raw -180 is also reported as +180.
    const Case cases[] = {
        {0, 90, 90},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180}, {180, 0, 180},  // half turn is +180
        {0, 540, 180}, {-720, 30, 30}, {90, 90, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(MathUtil, MoveTowardsAngleWrapsAndLands) {
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
    // The remaining turn is 20, less than the step of 30, so the result is 10 and not the
    // unwrapped 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);  // within reach: the target itself
}

TEST(MathUtil, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start, target, smoothTime, maxSpeed;
    };
    const Case cases[] = {
        {0, 10, 0.3f, 1e9f},
        {10, -4, 0.1f, 1e9f},
        {0, 10, 0.3f, 2.0f},
        {0, 1, 0.0f, 1e9f},  // zero smooth time: fastest spring, still no overshoot
    };
    for (const Case& c : cases) {
        float value = c.start;
        float velocity = 0;
        // Multiplying by the direction lets one check catch overshoot both ways: going from 10 to
        // -4, a value of -5 gives (-5 + 4) * -1 = 1, which fails.
        const float direction = Sign(c.target - c.start);
        float previousGap = std::abs(c.target - c.start);
        // This is ten seconds of frames. The case limited to speed 2 needs at least five to cover
        // 10 units, which leaves time to settle.
        for (int frame = 0; frame < 600; ++frame) {
            const float before = value;
            value = SmoothDamp(value, c.target, velocity, c.smoothTime, 1.0f / 60.0f, c.maxSpeed);
            ASSERT_LE((value - c.target) * direction, 0.0f) << "overshot at frame " << frame;
            ASSERT_LE(std::abs(c.target - value), previousGap) << "moved away at frame " << frame;
            ASSERT_LE(std::abs(value - before), c.maxSpeed / 60.0f + kEps) << "too fast at frame " << frame;
            previousGap = std::abs(c.target - value);
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(MathUtil, SmoothDampHoldsStillOnZeroStepAndLongStep) {
    float velocity = 0;
    // A zero time step must change neither value nor velocity. The velocity is passed on to the
    // next call, which therefore starts from rest.
    EXPECT_EQ(SmoothDamp(1, 5, velocity, 0.5f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    // One step much longer than the smoothing time ends next to the target, not past it.
    const float afterLongStep = SmoothDamp(0, 5, velocity, 0.1f, 10.0f);
    EXPECT_NEAR(afterLongStep, 5.0f, 1e-3f);
    EXPECT_LE(afterLongStep, 5.0f);
    // Leftover velocity at the target does not push it off.
    velocity = 50;
    EXPECT_FLOAT_EQ(SmoothDamp(5, 5, velocity, 0.3f, 0.02f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathUtil, SmoothDampAngleTakesTheShorterArc) {
    float angle = 350;
    float velocity = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const float next = SmoothDampAngle(angle, 10, velocity, 0.2f, 1.0f / 60.0f);
        // The angle is not wrapped on the way: it climbs from 350 towards 370, which is 10 plus a
        // full turn. A result wrapped to 0 would fail here, and the final check wraps it instead.
        ASSERT_GE(next, angle) << "turned the long way at frame " << frame;
        ASSERT_LE(next, 370.0f) << "overshot at frame " << frame;
        angle = next;
    }
    EXPECT_NEAR(Repeat(angle, 360), 10.0f, 1e-2f);
}

}  // namespace
}  // namespace gf
