/*
 * Sets the text's enabled flag to the opposite of whether some dialog is active; empty dialog
 * references count as closed.
 */
#include "race/WarningBelowDialogs.h"

#include <algorithm>

namespace gf {

void WarningBelowDialogs::OnAfterUpdate() {
    Text* text = warning.Get();
    if (!text) return;
    const bool dialogOpen = std::any_of(dialogs.begin(), dialogs.end(), [](const Ref<SceneObject>& dialog) {
        return dialog && dialog->ActiveInHierarchy();
    });
    if (text->Enabled() == dialogOpen) text->SetEnabled(!dialogOpen);
}

}  // namespace gf
