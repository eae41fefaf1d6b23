/*
 * Polls a component's keys on each update and fires the events of the button on the same object
 * directly.
 */
#include "platform/ui/KeyShortcut.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace gf {

void KeyShortcut::OnUpdate() {
    const Input* input = GetWorld().GetService<Input>();
    if (!input || std::none_of(keys.begin(), keys.end(), [input](Key key) { return input->GetKeyDown(key); })) return;
    Button* button = Object().GetComponent<Button>();
    if (!button || !button->Enabled() || !button->interactable || !Object().ActiveInHierarchy()) return;
    // No pointer is involved, so the button's holder count stays as it was and the handlers see no
    // extra press.
    button->onPress.Invoke();
    button->onRelease.Invoke();
    button->onClick.Invoke();
}

}  // namespace gf
