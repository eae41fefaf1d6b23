/*
 * Turns the frame's pointer events into button presses, releases and lost holds. BeginFrame first
 * drops the holds whose button is gone or switched off, then replays the events in order. A press
 * finds its button through ButtonAt and records it in holds_; a release looks that hold up,
 * removes it and tells the button whether the pointer is still over it. holds_ stays sorted by
 * pointer id, with at most one entry for an id.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace gf {

void UiSystem::BeginFrame(World& world) {
    const Input* input = world.GetService<Input>();
    if (!input) return;
    // A latched frame other than the current one means Input has not run yet this frame, so
    // nothing is routed from it.
    if (input->LatchedFrame() != world.GetTime().FrameCount()) {
        ReportMisuse("UiSystem runs before Input: add the Input service first");
        return;
    }
    DropLostHolds();
    for (const InputEvent& event : input->AppliedThisFrame()) {
        if (event.kind == InputEventKind::PointerDown) PointerDown(world, event.pointerId, event.position);
        if (event.kind == InputEventKind::PointerUp) PointerUp(world, event.pointerId, event.position);
    }
}

Button* UiSystem::ButtonAt(const World& world, glm::vec2 screenPoint) const {
    const std::vector<Widget*>& widgets = widgets_.InDrawOrder(world);
    LayoutTree& layout = widgets_.Layout();
    layout.NewRound(ScreenSizeOf(world));
    // The last widget drawn is on top, so the scan runs backwards. Testing before the decrement
    // lets the body reach index 0 and still end the loop with an unsigned index.
    for (std::size_t i = widgets.size(); i-- > 0;) {
        const Widget& widget = *widgets[i];
        if (!widget.CatchesPointers() || !layout.WidgetScreenRect(i).Contains(screenPoint)) continue;
        Button* button = widget.Object().GetComponentInParent<Button>();
        // The first hit settles the search: a catching widget with no enabled button above it
        // blocks whatever lies below.
        return button && button->Enabled() ? button : nullptr;
    }
    return nullptr;
}

Button* UiSystem::HeldBy(int pointerId) const {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == pointerId; });
    return it == holds_.end() ? nullptr : it->button.Get();
}

void UiSystem::PointerDown(const World& world, int pointerId, glm::vec2 screenPoint) {
    Button* button = ButtonAt(world, screenPoint);
    if (!button || !button->interactable) return;
    auto at = std::lower_bound(holds_.begin(), holds_.end(), pointerId,
                               [](const Hold& h, int id) { return h.pointerId < id; });
    if (at != holds_.end() && at->pointerId == pointerId) {
        at->button = button;
    } else {
        holds_.insert(at, {pointerId, button});
    }
    // The hold is stored before this call, so a press handler that asks HeldBy already sees the
    // binding.
    button->PointerDown();
}

void UiSystem::PointerUp(const World& world, int pointerId, glm::vec2 screenPoint) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == pointerId; });
    if (it == holds_.end()) return;
    Button* button = it->button.Get();
    // The hold is removed before the button is told, so its handlers find the pointer free again.
    holds_.erase(it);
    if (!button) return;
    if (!button->IsActiveAndEnabled()) {
        button->PointerLost();  // hidden by a handler earlier in this frame
        return;
    }
    // The hit test is repeated at the release point; sliding off the button, or another catching
    // widget now covering it, makes this false.
    button->PointerUp(ButtonAt(world, screenPoint) == button);
}

void UiSystem::DropLostHolds() {
    // Erasing this way keeps the remaining holds in order, which the binary search in PointerDown
    // depends on.
    std::erase_if(holds_, [](const Hold& hold) {
        Button* button = hold.button.Get();
        if (button && button->IsActiveAndEnabled()) return false;
        if (button) button->PointerLost();
        return true;
    });
}

std::vector<WidgetInfo> UiSystem::ActiveWidgets(const World& world) {
    const glm::vec2 screen = ScreenSizeOf(world);
    std::vector<WidgetInfo> out;
    for (const Widget* widget : WidgetsInDrawOrder(world)) {
        WidgetInfo info;
        info.path = ObjectPath(widget->Object());
        info.kind = widget->Kind();
        info.screenRect = ScreenRectOf(widget->Object(), screen).value_or(Rect{});
        widget->Describe(info);
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace gf
