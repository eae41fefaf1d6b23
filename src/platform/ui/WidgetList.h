#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/LayoutTree.h"

namespace gf {

class Canvas;
class SceneObject;
class Widget;
class World;

/// The widgets in draw order (see WidgetsInDrawOrder), with the layout tree they were found
/// in, worked out again only when the structure of a tree holding a canvas, the set of
/// canvases or a canvas's sort order has changed since the last time. Objects made and
/// destroyed elsewhere in the scene (a race's shots and wrecks) leave the list alone.
class WidgetList {
public:
    const std::vector<Widget*>& InDrawOrder(const World& world);
    /// Where the widgets of the last InDrawOrder sit, in its order.
    LayoutTree& Layout() { return layout_; }

private:
    bool UpToDate(const World& world) const;

    /// A tree with a canvas (drawn or not) as it was when the list was built.
    struct Watched {
        const Canvas* canvas;
        const SceneObject* root;
        std::uint64_t treeVersion;
    };

    bool built_ = false;
    std::uint64_t canvasSet_ = 0;
    std::vector<Watched> watched_;
    std::vector<Canvas*> canvases_;
    std::vector<int> sortOrders_;  // of canvases_, when built
    std::vector<Widget*> widgets_;
    LayoutTree layout_;
};

}  // namespace gf
