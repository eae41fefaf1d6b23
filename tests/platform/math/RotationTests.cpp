#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/math/MathUtil.h"

namespace gf {
namespace {

constexpr float kRotationEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kRotationEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Same rotation within `degrees`; q and -q both count.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float degrees = 0.01f) {
    EXPECT_LE(Angle(a, b), degrees);
}

const glm::vec3 kForward{0, 0, 1};
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kRight{1, 0, 0};

TEST(Rotation, EulerConventions) {
    struct Case {
        glm::vec3 euler, axis, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},  // positive yaw turns right
        {{90, 0, 0}, kForward, -kUp},    // positive pitch noses down
        {{0, 0, 90}, kUp, -kRight},      // roll about +Z
        {{-90, 0, 0}, kForward, kUp},
        // Roll first, then pitch, then yaw: the nose only feels pitch and yaw.
        {{90, 90, 45}, kForward, -kUp},
        {{0, 90, 90}, kUp, kForward},  // roll tips +Y to -X, then yaw turns that forward
        {{45, 90, 0}, kForward, glm::normalize(glm::vec3(1, -1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(EulerToQuat(c.euler) * c.axis, c.expected);
    }
}

TEST(Rotation, QuatToEulerRoundTrips) {
    const glm::vec3 cases[] = {
        {0, 0, 0},          {10, 20, 30},      {350, 5, 270}, {45, 180, 90},     {300, 123, 17},
        {89.9f, 40, 30},    {89.99f, 40, 30},  {90, 40, 30},  {90.01f, 300, 20}, {270, 40, 30},
        {270.05f, 200, 10}, {269.99f, 10, 80}, {-90, 0, 45},
    };
    for (const glm::vec3& euler : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << euler.x << "," << euler.y << "," << euler.z);
        const glm::quat q = EulerToQuat(euler);
        const glm::vec3 back = QuatToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(EulerToQuat(back), q);
    }
    // Away from gimbal lock the angles themselves come back.
    ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
    ExpectNear(QuatToEuler(EulerToQuat({-30, -20, -10})), {330, 340, 350}, 1e-3f);
    // Pitch past 90 is reported the other way round, as the same rotation.
    ExpectNear(QuatToEuler(EulerToQuat({120, 0, 0})), {60, 180, 180}, 1e-3f);
    // A scaled quaternion reads like its unit version.
    ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30}) * 3.0f), {10, 20, 30}, 1e-3f);
}

TEST(Rotation, LookRotationAxes) {
    struct Case {
        glm::vec3 forward, up;
    };
    const Case cases[] = {
        {{0, 0, 1}, kUp}, {{1, 0, 0}, kUp},  {{0.3f, -0.4f, -2}, kUp}, {{1, 1, 1}, {0, 0, 1}},
        {{0, 1, 0}, kUp}, {{0, -3, 0}, kUp}, {{1, 0, 0}, {2, 0, 0}},  // forward parallel to up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const glm::quat q = LookRotation(c.forward, c.up);
        const glm::vec3 z = q * kForward;
        const glm::vec3 y = q * kUp;
        const glm::vec3 x = q * kRight;
        ExpectNear(z, glm::normalize(c.forward));
        EXPECT_NEAR(glm::length(q), 1.0f, kRotationEps);
        EXPECT_NEAR(glm::dot(x, c.up), 0.0f, kRotationEps) << "rolled away from the up hint";
        EXPECT_GE(glm::dot(y, c.up), -kRotationEps) << "upside down";
    }
    ExpectSameRotation(LookRotation(kRight), EulerToQuat({0, 90, 0}));
    ExpectSameRotation(LookRotation(kUp), EulerToQuat({-90, 0, 0}));  // straight up: as if pitched
    ExpectSameRotation(LookRotation(-kUp), EulerToQuat({90, 0, 0}));
    ExpectSameRotation(LookRotation(glm::vec3(0)), glm::identity<glm::quat>());
}

TEST(Rotation, AnglesBetweenVectors) {
    EXPECT_NEAR(Angle(kForward, kRight), 90.0f, kRotationEps);
    EXPECT_NEAR(Angle(kForward, -kForward * 5.0f), 180.0f, kRotationEps);
    EXPECT_NEAR(Angle(kForward, glm::vec3(0, 1e-3f, 1)), glm::degrees(1e-3f), 1e-5f);  // small angles stay exact
    EXPECT_EQ(Angle(glm::vec3(0), kRight), 0.0f);

    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, kRotationEps);  // turning right is positive yaw
    EXPECT_NEAR(SignedAngle(kRight, kForward, kUp), -90.0f, kRotationEps);
    EXPECT_NEAR(SignedAngle(kForward, kRight, -kUp), -90.0f, kRotationEps);
}

TEST(Rotation, RotateTowardsLimitsTheTurn) {
    const glm::quat from = glm::identity<glm::quat>();
    const glm::quat to = EulerToQuat({0, 90, 0});
    ExpectSameRotation(RotateTowards(from, to, 30), EulerToQuat({0, 30, 0}));
    ExpectSameRotation(RotateTowards(from, to, 200), to);
    ExpectSameRotation(RotateTowards(from, to, -5), from);
    // The shorter way round even when the target quaternion has the opposite sign.
    ExpectSameRotation(RotateTowards(from, -EulerToQuat({0, -60, 0}), 10), EulerToQuat({0, -10, 0}));
    EXPECT_NEAR(Angle(from, to), 90.0f, kRotationEps);
}

TEST(Rotation, FromToRotation) {
    struct Case {
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {kForward, kRight}, {{1, 2, 3}, {-3, 0.5f, 2}}, {kUp * 4.0f, kUp}, {kForward, -kForward}, {kUp, -kUp},
    };
    for (const Case& c : cases) {
        const glm::quat q = FromToRotation(c.from, c.to);
        ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to));
        EXPECT_NEAR(Angle(glm::identity<glm::quat>(), q), Angle(c.from, c.to), 1e-2f);  // shortest turn
    }
    ExpectSameRotation(FromToRotation(glm::vec3(0), kUp), glm::identity<glm::quat>());
}

}  // namespace
}  // namespace gf
