#include "platform/math/Rotation.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/math/MathUtil.h"

namespace gf {
namespace {

const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kForward{0, 0, 1};

// Below this cosine of the pitch, yaw and roll are split as if the pitch were exactly +-90.
// That moves the rotation by at most about twice the cosine in radians (~1e-4 degrees),
// while above it the double-precision split stays far more accurate than the float input.
constexpr double kGimbalCos = 1e-6;
// Squared length below which a direction counts as zero.
constexpr float kTinySquared = 1e-12f;

float WrapDegrees(double radians) { return Repeat(static_cast<float>(glm::degrees(radians)), 360.0f); }

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // For M = Ry * Rx * Rz (rows r, columns c; glm indexes m[c][r]):
    //   M[1][2] = -sin(pitch), M[0][2] = sin(yaw)cos(pitch), M[2][2] = cos(yaw)cos(pitch),
    //   M[1][0] = sin(roll)cos(pitch), M[1][1] = cos(roll)cos(pitch).
    // Double precision keeps the angles near gimbal lock accurate.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double sinPitch = -m[2][1];
    const double cosPitch = std::hypot(m[0][1], m[1][1]);
    const double pitch = std::atan2(sinPitch, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else if (sinPitch > 0.0) {
        // Nose straight down: M[0][0] = cos(yaw - roll), M[0][1] = sin(yaw - roll).
        yaw = std::atan2(m[1][0], m[0][0]);
    } else {
        // Nose straight up: M[0][0] = cos(yaw + roll), M[0][1] = -sin(yaw + roll).
        yaw = std::atan2(-m[1][0], m[0][0]);
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < kTinySquared) return glm::identity<glm::quat>();
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < kTinySquared) {
        // Facing along `up`: use the up a level object has after pitching to face there.
        const glm::vec3 pitchedUp = std::abs(z.y) < 0.9f ? kUp : glm::vec3(0, 0, -Sign(z.y));
        x = glm::cross(pitchedUp, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
    // atan2 of |a x b| and a . b stays accurate near 0 and 180 degrees, unlike acos.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::conjugate(a) * b;
    const float halfAngle = std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w));
    return glm::degrees(2.0f * halfAngle);
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, Clamp01(maxDegrees / angle));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::dot(from, from) < kTinySquared || glm::dot(to, to) < kTinySquared) return glm::identity<glm::quat>();
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    t = Clamp01(t);
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) { return glm::slerp(from, to, Clamp01(t)); }

}  // namespace gf
