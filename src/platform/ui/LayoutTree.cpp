/*
 * Keeps a UI tree as flat arrays and works out rectangles on demand. Canvases and objects are
 * added first, NewRound sets the screen size, and queries then pull values through the Place
 * functions, which stamp them with the round.
 */
#include "platform/ui/LayoutTree.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace gf {

void LayoutTree::Clear() {
    canvases_.clear();
    entries_.clear();
    widgetObjects_.clear();
}

int LayoutTree::AddCanvas(const Canvas& canvas) {
    // Round 0 means not yet placed, as NewRound raises round_ above it before queries.
    canvases_.push_back({&canvas, 0, {}, 0.0f});
    return static_cast<int>(canvases_.size()) - 1;
}

int LayoutTree::AddObject(const SceneObject& object, int parent, int canvas) {
    entries_.push_back({object.GetComponent<UiRect>(), parent, canvas, 0, {}});
    return static_cast<int>(entries_.size()) - 1;
}

void LayoutTree::NewRound(glm::vec2 screenSize) {
    ++round_;
    screen_ = screenSize;
}

const LayoutTree::CanvasEntry& LayoutTree::PlaceCanvas(int canvas) {
    CanvasEntry& at = canvases_[canvas];
    at.scale = at.canvas->ScaleFactor(screen_);
    at.area = LayoutAreaOf(*at.canvas, screen_, at.scale);
    at.round = round_;
    return at;
}

const Rect& LayoutTree::PlaceEntry(int entry) {
    Entry& at = entries_[entry];
    if (at.parent < 0) {
        at.inCanvas = CanvasAt(at.canvas).area;
    } else {
        // Recurses up to the canvas's own object; the references stay valid because placing never
        // adds entries.
        const Rect& parent = InCanvas(at.parent);
        at.inCanvas = at.rect ? at.rect->Within(parent) : parent;
    }
    at.round = round_;
    return at.inCanvas;
}

}  // namespace gf
