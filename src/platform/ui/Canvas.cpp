/*
 * Computes a canvas's scale and the part of the screen its children are laid out in.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/World.h"

namespace gf {

float Canvas::ScaleFactor(glm::vec2 screenSize, const Rect& fractions) const {
    // Sides below 1 count as 1, which keeps zero sizes out of the divisions and logarithms below.
    const glm::vec2 screen = glm::max(screenSize * fractions.Size(), glm::vec2(1.0f));
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    if (scaling == CanvasScaling::Expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite ratios cancel: width 2, height 0.5 and match 0.5 give 1 +
    // (-1 - 1) * 0.5 = 0, a scale of 1, where a plain average gives 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::LayoutFractions() const {
    const Input* input = withinSafeArea ? GetWorld().GetService<Input>() : nullptr;
    if (!input) return {glm::vec2(0.0f), glm::vec2(1.0f)};
    const Rect safe = input->SafeArea();
    const glm::vec2 screen = glm::max(input->ScreenSize(), glm::vec2(1.0f));
    return {glm::clamp(safe.min / screen, 0.0f, 1.0f), glm::clamp(safe.max / screen, 0.0f, 1.0f)};
}

}  // namespace gf
