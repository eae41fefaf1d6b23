#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widget.h"

namespace gf {
namespace {

/// What the canvas's children are laid out in, in canvas units: the whole canvas, or the
/// screen's safe area carried over to `screenSize` as fractions of the Input's screen.
Rect LayoutAreaOf(const Canvas& canvas, glm::vec2 screenSize) {
    const Rect whole = canvas.Area(screenSize);
    const Input* input = canvas.withinSafeArea ? canvas.GetWorld().GetService<Input>() : nullptr;
    if (!input) return whole;
    const Rect safe = input->SafeArea();
    const glm::vec2 screen = input->ScreenSize();
    return {whole.Size() * (safe.min / screen), whole.Size() * (safe.max / screen)};
}

Rect CanvasRectOf(const SceneObject& object, const Canvas& canvas, glm::vec2 screenSize) {
    const SceneObject* parent = object.Parent();
    if (&object == &canvas.Object() || !parent) return LayoutAreaOf(canvas, screenSize);
    const Rect parentRect = CanvasRectOf(*parent, canvas, screenSize);
    const UiRect* rect = object.GetComponent<UiRect>();
    return rect ? rect->Within(parentRect) : parentRect;
}

void CollectWidgets(const SceneObject& object, std::vector<Widget*>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (Widget* widget : object.GetComponents<Widget>()) {
        if (widget->Enabled()) out.push_back(widget);
    }
    for (const Transform* child : object.GetTransform().Children()) CollectWidgets(child->Object(), out);
}

}  // namespace

glm::vec2 ScreenSizeOf(const World& world) {
    const Input* input = world.GetService<Input>();
    return input ? input->ScreenSize() : Input::kDefaultScreenSize;
}

Canvas* CanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->Enabled()) found = canvas;
    }
    return found;
}

std::optional<Rect> ScreenRectOf(const SceneObject& object, glm::vec2 screenSize) {
    const Canvas* canvas = CanvasOf(object);
    if (!canvas) return std::nullopt;
    return CanvasRectOf(object, *canvas, screenSize).Scaled(canvas->ScaleFactor(screenSize));
}

std::vector<Widget*> WidgetsInDrawOrder(const World& world) {
    std::vector<Canvas*> canvases = world.FindComponents<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->Enabled() || CanvasOf(c->Object()) != c; });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Widget*> widgets;
    for (const Canvas* canvas : canvases) CollectWidgets(canvas->Object(), widgets);
    return widgets;
}

}  // namespace gf
