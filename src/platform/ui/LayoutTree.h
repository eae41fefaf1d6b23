#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace gf {

class Canvas;
class SceneObject;
class UiRect;

/// The UI trees a widget list was collected from, reduced to what layout reads: for each
/// active object under a canvas, its UiRect and its parent's entry; for each widget, its
/// object's entry. It is kept with the list (until the scene's structure changes), so a
/// widget's screen rectangle comes from that kept chain instead of a search of every object
/// above it for canvases and UiRects.
///
/// UiRect and Canvas fields, the screen size and the safe area may change at any time
/// without changing the structure, so nothing is kept between rounds: NewRound starts one,
/// and within it each entry is worked out at most once, from the fields as they are then.
/// The rectangles are those ScreenRectOf gives, bit for bit.
class LayoutTree {
public:
    void Clear();
    /// A canvas to lay out from; returns its number for AddObject.
    int AddCanvas(const Canvas& canvas);
    /// An object under canvas `canvas`: `parent` is the parent's entry, or -1 for the
    /// canvas's own object. Returns the object's entry.
    int AddObject(const SceneObject& object, int parent, int canvas);
    /// The next widget of the list sits on the object of entry `object`.
    void AddWidget(int object) { widgetObjects_.push_back(object); }

    /// Starts a round of queries for a screen of `screenSize` pixels.
    void NewRound(glm::vec2 screenSize);
    /// Screen rectangle of the `index`th widget added.
    Rect WidgetScreenRect(std::size_t index) {
        const int entry = widgetObjects_[index];
        return InCanvas(entry).Scaled(CanvasAt(entries_[entry].canvas).scale);
    }

private:
    struct Entry {
        const UiRect* rect;
        int parent;
        int canvas;
        std::uint64_t round;
        Rect inCanvas;  // in canvas units, as of `round`
    };
    struct CanvasEntry {
        const Canvas* canvas;
        std::uint64_t round;
        Rect area;    // the layout area in canvas units
        float scale;  // screen pixels per canvas unit
    };
    // Worked out at most once a round: the kept value, or Place* to work it out now.
    const CanvasEntry& CanvasAt(int canvas) {
        const CanvasEntry& at = canvases_[canvas];
        return at.round == round_ ? at : PlaceCanvas(canvas);
    }
    const Rect& InCanvas(int entry) {
        const Entry& at = entries_[entry];
        return at.round == round_ ? at.inCanvas : PlaceEntry(entry);
    }
    const CanvasEntry& PlaceCanvas(int canvas);
    const Rect& PlaceEntry(int entry);

    std::vector<CanvasEntry> canvases_;
    std::vector<Entry> entries_;
    std::vector<int> widgetObjects_;
    std::uint64_t round_ = 0;
    glm::vec2 screen_{0.0f};
};

}  // namespace gf
