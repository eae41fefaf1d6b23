#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace gf {

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    const glm::vec2 screen = glm::max(screenSize, glm::vec2(1.0f));
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    if (scaling == CanvasScaling::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace gf
