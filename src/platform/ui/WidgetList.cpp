#include "platform/ui/WidgetList.h"

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace gf {

const std::vector<Widget*>& WidgetList::InDrawOrder(const World& world) {
    if (UpToDate(world)) return widgets_;
    WidgetsInDrawOrder(world, canvases_, widgets_);
    sortOrders_.clear();
    for (const Canvas* canvas : canvases_) sortOrders_.push_back(canvas->sortOrder);
    built_ = true;
    builtAt_ = world.StructureVersion();
    return widgets_;
}

bool WidgetList::UpToDate(const World& world) const {
    if (!built_ || builtAt_ != world.StructureVersion()) return false;
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        if (canvases_[i]->sortOrder != sortOrders_[i]) return false;
    }
    return true;
}

}  // namespace gf
