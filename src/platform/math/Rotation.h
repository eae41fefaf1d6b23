#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gf {

// Rotation helpers for the game's frame: left-handed, Y up, +Z forward, +X right.
// Euler angles are degrees: x = pitch (positive noses down), y = yaw (positive turns right,
// +Z toward +X), z = roll. They apply roll first, then pitch, then yaw: q = Ry * Rx * Rz.

/// The rotation for Euler angles in degrees (any range).
glm::quat EulerToQuat(const glm::vec3& degrees);

/// Euler angles in degrees, each in [0, 360), that EulerToQuat turns back into `rotation`.
/// At pitch +-90 yaw and roll turn about the same axis; the whole turn is reported as yaw
/// and roll is 0. A non-unit quaternion is normalised first.
glm::vec3 QuatToEuler(const glm::quat& rotation);

/// The rotation whose +Z points along `forward` and whose +Y leans toward `up`.
/// When `up` is parallel to `forward`, +Y is chosen as if a level object had pitched to face
/// `forward`. A zero `forward` gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

/// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is zero.
float Angle(const glm::vec3& a, const glm::vec3& b);
/// Angle of the turn from rotation `a` to rotation `b` in degrees, [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);

/// Angle from `from` to `to` in degrees, [-180, 180]: positive when the turn is a positive
/// turn about `axis` in the sense of glm::angleAxis (about +Y, +Z toward +X, like yaw).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

/// Turns `from` toward `to` along the shorter way by at most `maxDegrees`, returning `to` once
/// it is within reach. A negative `maxDegrees` leaves `from` as it is.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

/// The shortest rotation taking direction `from` onto direction `to` (lengths ignored). For
/// opposite directions it turns half a circle about some perpendicular axis; a zero vector
/// gives the identity.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

/// Normalised linear interpolation along the shorter way, `t` clamped to [0, 1].
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t);
/// Spherical interpolation along the shorter way, `t` clamped to [0, 1].
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);

}  // namespace gf
