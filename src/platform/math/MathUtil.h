#pragma once

#include <cmath>
#include <limits>

#include <glm/vec3.hpp>

namespace gf {

// Scalar helpers the gameplay code relies on. Angles are in degrees throughout.

/// `x` limited to [lo, hi]. With lo > hi the result is lo for x < lo, else hi; never undefined.
template <class T>
constexpr T Clamp(T x, T lo, T hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

/// `x` limited to [0, 1].
constexpr float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }

/// No coordinate is infinite or NaN.
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// -1 for x below zero, +1 otherwise (so Sign(0) is +1).
constexpr float Sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

/// a + (b - a) * t with t clamped to [0, 1], so the result never leaves the segment.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);

/// Where v sits between a and b, (v - a) / (b - a), clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

/// x - floor(x / length) * length: x wrapped into [0, length), also for negative x.
/// `length` must be positive; a non-positive length gives 0.
float Repeat(float x, float length);

/// Steps `current` toward `target` by at most `maxStep` and returns `target` once it is
/// within reach, so repeated calls never overshoot. A negative `maxStep` moves away.
float MoveTowards(float current, float target, float maxStep);
/// Moves the point `current` straight toward `target` by at most `maxStep` (distance).
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep);

/// Shortest signed turn from angle `current` to angle `target`, in (-180, 180].
float DeltaAngle(float current, float target);

/// MoveTowards for angles: turns along the shorter arc and returns `target` itself (not
/// wrapped) once it is within `maxStep` degrees.
float MoveTowardsAngle(float current, float target, float maxStep);

/// Critically damped spring from `current` toward `target`: reaches it in roughly
/// `smoothTime` seconds and never passes it. `velocity` is the caller's state, kept
/// between calls (start it at 0). `deltaTime` is the step in seconds; 0 leaves the value
/// where it is. `maxSpeed` caps the speed of approach.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

/// SmoothDamp for angles in degrees, along the shorter arc. The result is not wrapped:
/// going from 350 toward 10 it climbs past 360 toward 370.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace gf
