#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

namespace gf {
namespace {

// Squared length under which a sample is too short to normalise without losing uniformity.
constexpr float kMinSquared = 1e-4f;

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Reject the lowest 2^32 mod span raw values so every residue is equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t raw = NextUInt();
    while (raw < threshold) raw = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + raw % span);
}

float Random::Value() {
    constexpr float kScale = 1.0f / 16777215.0f;  // 2^24 - 1, so the top value maps to 1
    return static_cast<float>(NextUInt() >> 8) * kScale;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding may land a hair outside the bounds; pull it back in.
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the density uniform with arithmetic only.
    for (;;) {
        // One draw per statement: arguments of one call are evaluated in no fixed order.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared >= kMinSquared) return p / std::sqrt(lengthSquared);
    }
}

glm::quat Random::Rotation() {
    // A point uniform in the 4-D unit ball, projected onto its surface, is a uniform rotation.
    for (;;) {
        const float w = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const glm::quat q(w, x, y, z);
        const float lengthSquared = glm::dot(q, q);
        if (lengthSquared <= 1.0f && lengthSquared >= kMinSquared) return q / std::sqrt(lengthSquared);
    }
}

}  // namespace gf
