#pragma once

#include <cstdint>
#include <vector>

namespace gf {

class Canvas;
class Widget;
class World;

/// The widgets in draw order (see WidgetsInDrawOrder), worked out again only when the scene's
/// shape or a canvas's sort order has changed since the last time.
class WidgetList {
public:
    const std::vector<Widget*>& InDrawOrder(const World& world);

private:
    bool UpToDate(const World& world) const;

    bool built_ = false;
    std::uint64_t builtAt_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<int> sortOrders_;  // of canvases_, when built
    std::vector<Widget*> widgets_;
};

}  // namespace gf
