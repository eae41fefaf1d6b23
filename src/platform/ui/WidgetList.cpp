/*
 * Keeps the draw-ordered widget list and rebuilds it only when the world no longer matches what
 * was noted at the last build. The check compares versions, roots and sort orders, so an unchanged
 * frame needs no walk through the widgets.
 */
#include "platform/ui/WidgetList.h"

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace gf {

const std::vector<Widget*>& WidgetList::InDrawOrder(const World& world) {
    if (UpToDate(world)) return widgets_;
    WidgetsInDrawOrder(world, canvases_, widgets_, &layout_);
    sortOrders_.clear();
    for (const Canvas* canvas : canvases_) sortOrders_.push_back(canvas->sortOrder);
    canvasSet_ = world.ComponentSetVersion<Canvas>();
    watched_.clear();
    // Canvases that are not drawn are watched too, since switching one on changes the list.
    for (const Canvas* canvas : world.EachComponent<Canvas>(true)) {
        const SceneObject& root = canvas->Object().Root();
        watched_.push_back({canvas, &root, root.TreeVersion()});
    }
    built_ = true;
    return widgets_;
}

bool WidgetList::UpToDate(const World& world) const {
    // The canvas set is compared before the loops, which follow canvas pointers kept from the last
    // build.
    if (!built_ || canvasSet_ != world.ComponentSetVersion<Canvas>()) return false;
    for (const Watched& tree : watched_) {
        // Comparing roots first means a stored root is followed only while it is still the
        // canvas's own.
        if (&tree.canvas->Object().Root() != tree.root || tree.root->TreeVersion() != tree.treeVersion) return false;
    }
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        if (canvases_[i]->sortOrder != sortOrders_[i]) return false;
    }
    return true;
}

}  // namespace gf
