#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace gf {

class Canvas;
class LayoutTree;
class SceneObject;
class Widget;
class World;

// Layout queries shared by pointer routing, the renderer, the trace and test drivers.

/// The screen size the world's Input service reports, or Input::kDefaultScreenSize without one.
glm::vec2 ScreenSizeOf(const World& world);

/// What the canvas's children are laid out in, in canvas units: the whole canvas, or the
/// screen's safe area carried over to `screenSize` as fractions of the Input's screen.
Rect LayoutAreaOf(const Canvas& canvas, glm::vec2 screenSize);
/// The same for a canvas whose ScaleFactor(screenSize) is `scale`, already worked out.
Rect LayoutAreaOf(const Canvas& canvas, glm::vec2 screenSize, float scale);

/// The enabled Canvas that lays the object out: the outermost one on it or its ancestors.
/// Null when the object is on no canvas.
Canvas* CanvasOf(const SceneObject& object);

/// The object's rectangle in screen pixels, resolved through every UiRect up to its canvas
/// (an object without a UiRect takes its parent's rectangle). Nothing when it is on no canvas.
std::optional<Rect> ScreenRectOf(const SceneObject& object, glm::vec2 screenSize);

/// Every enabled widget on an active object of an active, enabled canvas, in draw order:
/// canvases by sort order (equal orders by creation), each tree depth first with a parent
/// before its children, children and components in their order. Later widgets are drawn over
/// earlier ones, so the topmost is the last.
std::vector<Widget*> WidgetsInDrawOrder(const World& world);
/// The same into `out` (cleared first), with the canvases in `canvases`, both kept by the
/// caller so that their memory is reused; with a `tree`, also the objects walked (see LayoutTree).
void WidgetsInDrawOrder(const World& world, std::vector<Canvas*>& canvases, std::vector<Widget*>& out,
                        LayoutTree* tree = nullptr);

}  // namespace gf
