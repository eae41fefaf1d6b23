#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace gf {

/// How a canvas scales its reference resolution to the screen.
enum class CanvasScaling {
    /// A blend, in log space, of width ratio and height ratio by `matchWidthOrHeight`.
    MatchWidthOrHeight,
    /// The reference resolution fits inside the screen whatever its shape, so the canvas is at
    /// least that large on both axes and the extra room goes to whichever axis is longer: a
    /// layout anchored to the edges keeps everything on screen from 4:3 to 21:9.
    Expand,
};

/// The root of a UI tree. Widgets below it are laid out in canvas units against a reference
/// resolution, and the canvas maps those units to screen pixels for any window (see
/// CanvasScaling). The canvas covers the whole screen; its origin is the screen's lower-left
/// corner. With `withinSafeArea` its children are laid out inside the screen's safe area
/// (Input::SafeArea: clear of notches and rounded corners) instead of the whole screen, and the
/// reference resolution is scaled to the safe area, so a layout that fits the reference fits
/// between the insets.
/// Canvases are not nested: a canvas below another one is laid out as part of the outer one.
class Canvas : public Component {
public:
    /// Screen pixels per canvas unit for a screen of `screenSize` pixels.
    float ScaleFactor(glm::vec2 screenSize) const;
    /// Where the children are laid out, in fractions of the screen: the Input's safe area with
    /// `withinSafeArea` (when the world has an Input), else the whole screen (0,0 to 1,1).
    Rect LayoutFractions() const;
    /// The screen's size in canvas units.
    glm::vec2 Size(glm::vec2 screenSize) const { return SizeAtScale(screenSize, ScaleFactor(screenSize)); }
    /// The screen's size in canvas units at `scale` screen pixels per unit.
    static glm::vec2 SizeAtScale(glm::vec2 screenSize, float scale) {
        return glm::max(screenSize, glm::vec2(1.0f)) / scale;
    }
    glm::vec2 ToScreen(glm::vec2 canvasPoint, glm::vec2 screenSize) const {
        return canvasPoint * ScaleFactor(screenSize);
    }
    glm::vec2 FromScreen(glm::vec2 screenPoint, glm::vec2 screenSize) const {
        return screenPoint / ScaleFactor(screenSize);
    }
    /// The whole canvas in canvas units.
    Rect Area(glm::vec2 screenSize) const { return {glm::vec2(0.0f), Size(screenSize)}; }

    /// Layout size in canvas units; non-positive sides count as 1.
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    CanvasScaling scaling = CanvasScaling::MatchWidthOrHeight;
    /// 0..1, clamped when used (MatchWidthOrHeight only): 0 keeps the reference width across
    /// the screen, 1 the reference height, 0.5 splits the difference.
    float matchWidthOrHeight = 0.5f;
    bool withinSafeArea = false;
    /// Canvases draw, and take pointers, in increasing order; equal orders by creation.
    int sortOrder = 0;
};

}  // namespace gf
