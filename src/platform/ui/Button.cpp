/*
 * Counts the pointers holding a button and derives its look and tint from that count and the
 * interactable flag.
 */
#include "platform/ui/Button.h"

namespace gf {

ButtonLook Button::Look() const {
    if (!interactable) return ButtonLook::Disabled;
    return IsPressed() ? ButtonLook::Pressed : ButtonLook::Normal;
}

glm::vec4 Button::Tint() const {
    switch (Look()) {
        case ButtonLook::Pressed: return pressedColor;
        case ButtonLook::Disabled: return disabledColor;
        case ButtonLook::Normal: break;
    }
    return normalColor;
}

void Button::PointerDown() {
    ++holders_;
    onPress.Invoke();
}

void Button::PointerUp(bool over) {
    --holders_;
    onRelease.Invoke();
    // interactable is read after onRelease has run, so a release handler that clears it also
    // suppresses the click.
    if (over && interactable) onClick.Invoke();
}

}  // namespace gf
