/*
 * Builds the left-handed projection with depth from -w to w, and turns its clip points into
 * pixels.
 */
#include "platform/render/ClipSpace.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>

namespace gf {

glm::mat4 GlClipFromCamera(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearClip, farClip);
}

glm::vec3 ScreenFromClip(const glm::vec4& clip, const glm::vec2& screenSize) {
    constexpr float kTiny = 1e-6f;
    // Also replaces tiny negative w, avoiding division by zero; the returned z keeps the original
    // w.
    const float w = std::abs(clip.w) < kTiny ? kTiny : clip.w;
    const glm::vec2 ndc = glm::vec2(clip.x, clip.y) / w;
    const glm::vec2 pixels = (ndc * 0.5f + 0.5f) * screenSize;
    return {pixels.x, pixels.y, clip.w};
}

}  // namespace gf
