#include "platform/ui/LayoutTree.h"

#include <cstring>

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
    canvases_.push_back({});
    canvases_.back().canvas = &canvas;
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
    const Canvas& source = *at.canvas;
    const Rect fractions = source.LayoutFractions();
    const CanvasInputs inputs{screen_.x,
                              screen_.y,
                              fractions.min.x,
                              fractions.min.y,
                              fractions.max.x,
                              fractions.max.y,
                              source.referenceResolution.x,
                              source.referenceResolution.y,
                              source.matchWidthOrHeight,
                              static_cast<float>(source.scaling)};
    if (!at.placed || std::memcmp(inputs.data(), at.inputs.data(), sizeof(CanvasInputs)) != 0) {
        at.scale = source.ScaleFactor(screen_, fractions);
        at.area = LayoutAreaOf(screen_, at.scale, fractions);
        at.inputs = inputs;
        at.placed = true;
    }
    at.round = round_;
    return at;
}

const Rect& LayoutTree::PlaceEntry(int entry) {
    Entry& at = entries_[entry];
    if (at.parent < 0) {
        at.inCanvas = CanvasAt(at.canvas).area;
    } else {
        const Rect& parent = InCanvas(at.parent);
        at.inCanvas = at.rect ? at.rect->Within(parent) : parent;
    }
    at.round = round_;
    return at.inCanvas;
}

}  // namespace gf
