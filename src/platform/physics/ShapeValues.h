#pragma once

#include <glm/glm.hpp>

namespace gf {

// Guards for shape parameters coming from content: a bad value becomes a safe one.

/// |value| when finite and non-zero, else `fallback`.
float SanitizeLength(float value, float fallback);
/// Each component through SanitizeLength with fallback 1.
glm::vec3 SanitizeExtent(const glm::vec3& size);
/// Non-finite components become 0.
glm::vec3 SanitizePoint(const glm::vec3& point);

}  // namespace gf
