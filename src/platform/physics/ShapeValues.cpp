/*
 * Replaces unusable shape numbers: SanitizeLength(-2, 1) gives 2, while 0 or NaN gives 1.
 */
#include "platform/physics/ShapeValues.h"

#include <cmath>

namespace gf {

float SanitizeLength(float value, float fallback) {
    return std::isfinite(value) && value != 0.0f ? std::fabs(value) : fallback;
}

glm::vec3 SanitizeExtent(const glm::vec3& size) {
    return {SanitizeLength(size.x, 1.0f), SanitizeLength(size.y, 1.0f), SanitizeLength(size.z, 1.0f)};
}

glm::vec3 SanitizePoint(const glm::vec3& point) {
    // Zero and negative coordinates are valid, so only non-finite ones change.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    return {finite(point.x), finite(point.y), finite(point.z)};
}

}  // namespace gf
