/*
 * Resolves UI rectangles and gathers widgets in the order they are drawn. Rectangles are worked
 * out in canvas units by recursing up to the canvas and applying each UiRect on the way back;
 * ScreenRectOf then turns the result into pixels. CanvasOf decides which canvas an object belongs
 * to, and both the rectangle lookup and the widget walk rely on it, so nested canvases are laid
 * out by the outermost enabled one.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widget.h"

namespace gf {

Rect LayoutAreaOf(const Canvas& canvas, glm::vec2 screenSize) {
    return LayoutAreaOf(canvas, screenSize, canvas.ScaleFactor(screenSize));
}

Rect LayoutAreaOf(const Canvas& canvas, glm::vec2 screenSize, float scale) {
    const glm::vec2 whole = Canvas::SizeAtScale(screenSize, scale);
    const Rect fractions = canvas.LayoutFractions();
    // Fractions from (0, 0.1) to (1, 0.9) on a canvas of 1000 by 500 units give an area from (0,
    // 50) to (1000, 450).
    return {whole * fractions.min, whole * fractions.max};
}

namespace {

Rect CanvasRectOf(const SceneObject& object, const Canvas& canvas, glm::vec2 screenSize) {
    const SceneObject* parent = object.Parent();
    // The canvas object takes the layout area itself, so a UiRect on it has no effect here. The
    // check for a missing parent ends the recursion at a root.
    if (&object == &canvas.Object() || !parent) return LayoutAreaOf(canvas, screenSize);
    const Rect parentRect = CanvasRectOf(*parent, canvas, screenSize);
    const UiRect* rect = object.GetComponent<UiRect>();
    return rect ? rect->Within(parentRect) : parentRect;
}

/// Where CollectWidgets records the objects it walks, if anywhere.
struct TreeAt {
    LayoutTree* tree;
    int parent;  // entry of the parent object, -1 at the canvas
    int canvas;
};

void CollectWidgets(const SceneObject& object, std::vector<Widget*>& out, TreeAt at) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!object.ActiveInHierarchy()) return;
    const int entry = at.tree ? at.tree->AddObject(object, at.parent, at.canvas) : -1;
    const ComponentKinds& kinds = object.GetWorld().Kinds();
    for (const auto& component : object.Components()) {
        if (Widget* widget = kinds.Cast<Widget>(*component); widget && widget->Enabled()) {
            out.push_back(widget);
            if (at.tree) at.tree->AddWidget(entry);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        // The entry just made becomes the parent of the child's entry; without a tree it stays -1
        // all the way down.
        CollectWidgets(child->Object(), out, {at.tree, entry, at.canvas});
    }
}

}  // namespace

glm::vec2 ScreenSizeOf(const World& world) {
    const Input* input = world.GetService<Input>();
    return input ? input->ScreenSize() : Input::kDefaultScreenSize;
}

Canvas* CanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        // The loop does not stop at the first match: one further up replaces it, so the outermost
        // enabled canvas wins.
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
    std::vector<Canvas*> canvases;
    std::vector<Widget*> widgets;
    WidgetsInDrawOrder(world, canvases, widgets);
    return widgets;
}

void WidgetsInDrawOrder(const World& world, std::vector<Canvas*>& canvases, std::vector<Widget*>& out,
                        LayoutTree* tree) {
    canvases.clear();
    for (Canvas* canvas : world.EachComponent<Canvas>()) {
        // A canvas nested under another enabled one is skipped, because the outer canvas's walk
        // reaches its widgets and they would be listed twice.
        if (canvas->Enabled() && CanvasOf(canvas->Object()) == canvas) canvases.push_back(canvas);
    }
    // Equal sort orders keep creation order (a stable sort would need a buffer each time).
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return std::pair(a->Object().CreationIndex(), a->AttachOrder()) <
               std::pair(b->Object().CreationIndex(), b->AttachOrder());
    });
    out.clear();
    if (tree) tree->Clear();
    for (const Canvas* canvas : canvases) {
        const int number = tree ? tree->AddCanvas(*canvas) : -1;
        CollectWidgets(canvas->Object(), out, {tree, -1, number});
    }
}

}  // namespace gf
