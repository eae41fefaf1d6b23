/*
 * Turns the position of the pointer holding this object's button into a stick value and publishes
 * it as two virtual axes. OnUpdate starts from zero each frame, so a lifted pointer, a missing
 * service or a missing rectangle brings the stick back to the middle. SetValue passes a value on
 * only when it changes.
 */
#include "platform/ui/VirtualStick.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace gf {

void VirtualStick::OnUpdate() {
    const World& world = GetWorld();
    const Input* input = world.GetService<Input>();
    const UiSystem* ui = world.GetService<UiSystem>();
    const Button* base = Object().GetComponent<Button>();
    const glm::vec2 screen = ScreenSizeOf(world);
    const auto rect = ScreenRectOf(Object(), screen);
    glm::vec2 value{0.0f};
    if (input && ui && base && rect && rect->Size().x > 0.0f) {
        for (int i = 0; i < input->PointerCount(); ++i) {
            const Pointer pointer = input->GetPointer(i);
            if (pointer.phase == PointerPhase::Ended || ui->HeldBy(pointer.id) != base) continue;
            // Both axes divide by half the width: on a rectangle 200 pixels wide, 50 right and 100
            // up give (0.5, 1), which the length limit below cuts to about (0.45, 0.89).
            value = (pointer.position - rect->Center()) / (rect->Size().x * 0.5f);
            break;
        }
    }
    const float length = glm::length(value);
    if (length > 1.0f) value /= length;
    // This tests the length from before the cut, and a value that is not finite becomes zero
    // instead of reaching the axes.
    if (length < deadZone || !std::isfinite(length)) value = glm::vec2(0.0f);
    SetValue(value);
    if (SceneObject* shown = knob.Get(); shown && rect) {
        const Canvas* canvas = CanvasOf(Object());
        const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
        // The rectangle is in pixels but anchoredPosition is in canvas units, hence the division:
        // full deflection on a 200 pixel rectangle at scale 2 moves the knob 50 units.
        if (auto* place = shown->GetComponent<UiRect>())
            place->anchoredPosition = value * rect->Size().x * 0.5f / scale;
    }
}

void VirtualStick::OnDisabled() { SetValue(glm::vec2(0.0f)); }

void VirtualStick::SetValue(glm::vec2 value) {
    if (value == value_) return;
    value_ = value;
    if (auto* input = GetWorld().GetService<Input>()) {
        input->SetVirtualAxis(horizontalAxis, value.x);
        input->SetVirtualAxis(verticalAxis, value.y);
    }
}

}  // namespace gf
