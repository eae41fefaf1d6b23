#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace gf {

/// The root of a UI tree. Widgets below it are laid out in canvas units against a reference
/// resolution, and the canvas maps those units to screen pixels for any window: the scale is a
/// blend, in log space, of width ratio and height ratio by `matchWidthOrHeight` (0 keeps the
/// reference width across the screen, 1 the reference height, 0.5 splits the difference).
/// The canvas covers the whole screen; its origin is the screen's lower-left corner.
/// Canvases are not nested: a canvas below another one is laid out as part of the outer one.
class Canvas : public Component {
public:
    /// Screen pixels per canvas unit for a screen of `screenSize` pixels.
    float ScaleFactor(glm::vec2 screenSize) const;
    /// The screen's size in canvas units.
    glm::vec2 Size(glm::vec2 screenSize) const { return glm::max(screenSize, glm::vec2(1.0f)) / ScaleFactor(screenSize); }
    glm::vec2 ToScreen(glm::vec2 canvasPoint, glm::vec2 screenSize) const { return canvasPoint * ScaleFactor(screenSize); }
    glm::vec2 FromScreen(glm::vec2 screenPoint, glm::vec2 screenSize) const { return screenPoint / ScaleFactor(screenSize); }
    /// The whole canvas in canvas units.
    Rect Area(glm::vec2 screenSize) const { return {glm::vec2(0.0f), Size(screenSize)}; }

    /// Layout size in canvas units; non-positive sides count as 1.
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    /// 0..1, clamped when used.
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw, and take pointers, in increasing order; equal orders by creation.
    int sortOrder = 0;
};

}  // namespace gf
