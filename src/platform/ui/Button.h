#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/ui/UiEvent.h"
#include "platform/ui/Widget.h"

namespace gf {

enum class ButtonLook : std::uint8_t { Normal, Pressed, Disabled };

/// A widget pointers press. The UiSystem routes every pointer on its own: a pointer that goes
/// down on an interactable button presses it (onPress) and stays bound to it until it goes up,
/// wherever it has moved; then onRelease runs, and onClick too when the pointer is still over
/// the button. Several pointers may hold several buttons (or the same one) at once.
class Button : public Widget {
public:
    Button() : Widget(true) {}
    const char* Kind() const override { return "Button"; }
    void Describe(WidgetInfo& info) const override { info.interactable = interactable; }

    /// Held by at least one pointer.
    bool IsPressed() const { return holders_ > 0; }
    ButtonLook Look() const;
    /// The tint for the current look, applied by the renderer to the button's Image.
    glm::vec4 Tint() const;

    /// A non-interactable button takes no new presses and fires no click; it still stops
    /// pointers from reaching widgets beneath it.
    bool interactable = true;
    UiEvent<> onPress;
    UiEvent<> onRelease;
    UiEvent<> onClick;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

private:
    friend class UiSystem;

    void PointerDown();
    /// `over`: the pointer went up over this button.
    void PointerUp(bool over);
    /// The pointer's hold ended without a release (the button left the screen).
    void PointerLost() { --holders_; }

    int holders_ = 0;
};

}  // namespace gf
