#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/WorldService.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetList.h"

namespace gf {

class Button;
class Input;

/// Routes pointers to buttons. It is a world service rather than a component on a canvas
/// because routing spans every canvas (the topmost widget of any canvas wins), a pointer's
/// hold must outlive the widget tree it started on, and it has to run at a fixed point before
/// the update hooks, which components have no hook for.
///
/// Add it after Input: in BeginFrame it walks the pointer events Input applied this frame, in
/// order, so each pointer is handled on its own and a press and release within one frame both
/// count. Handlers therefore run before any update hook reads state.
///  - PointerDown: the topmost widget under the pointer that catches pointers takes it, and
///    the nearest Button on that widget's object or above gets it if interactable (onPress).
///    The pointer stays bound to that button until it goes up.
///  - PointerUp: the bound button's onRelease runs, then onClick if the topmost hit is still
///    that button.
///  - A bound button that is destroyed, disabled or left an active object loses its pointer
///    without a release; its handlers are not called while it is off screen.
class UiSystem : public WorldService {
public:
    UiSystem() { holds_.reserve(kHoldsAhead); }

    void BeginFrame(World& world) override;

    /// The button a pointer going down at `screenPoint` would reach (interactable or not), or null.
    Button* ButtonAt(const World& world, glm::vec2 screenPoint) const;
    /// The button the pointer is bound to, or null.
    Button* HeldBy(int pointerId) const;

    /// Every active widget in draw order, with its object path and screen rectangle.
    static std::vector<WidgetInfo> ActiveWidgets(const World& world);

private:
    void PointerDown(const World& world, int pointerId, glm::vec2 screenPoint);
    void PointerUp(const World& world, int pointerId, glm::vec2 screenPoint);
    void DropLostHolds();

    struct Hold {
        int pointerId;
        Ref<Button> button;
    };
    /// By pointer id; a flat list, as there are rarely more than two, with room for as many
    /// pointers as Input keeps room for.
    static constexpr std::size_t kHoldsAhead = 16;
    std::vector<Hold> holds_;
    mutable WidgetList widgets_;
};

}  // namespace gf
