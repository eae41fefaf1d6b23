#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace gf {

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float Repeat(float x, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = x - std::floor(x / length) * length;
    // Rounding can leave r a hair below 0 or exactly on `length`; keep [0, length).
    if (r < 0.0f) r += length;
    return r < length ? r : 0.0f;
}

float MoveTowards(float current, float target, float maxStep) {
    const float delta = target - current;
    if (std::abs(delta) <= maxStep) return target;
    return current + Sign(delta) * maxStep;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + delta * (maxStep / distance);
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float MoveTowardsAngle(float current, float target, float maxStep) {
    const float delta = DeltaAngle(current, target);
    if (std::abs(delta) <= maxStep) return target;
    return MoveTowards(current, current + delta, maxStep);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(smoothTime, 1e-4f);
    deltaTime = std::max(deltaTime, 0.0f);
    const float omega = 2.0f / smoothTime;
    // exp(-omega * dt) through its usual rational approximation, exact enough for dt up to
    // several smoothTimes and never negative.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = std::max(maxSpeed, 0.0f) * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;  // target pulled within reach of maxSpeed

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;

    // The spring may cross the target within one step (or drift off it on leftover velocity);
    // stop on it instead.
    if ((result - target) * (current - target) <= 0.0f) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace gf
