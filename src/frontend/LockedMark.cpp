/*
 * Sets the lock object active exactly when the watched button is not interactable, and does
 * nothing if either reference is empty.
 */
#include "frontend/LockedMark.h"

#include "platform/ui/Button.h"

namespace gf {

void LockedMark::OnAfterUpdate() {
    const Button* watched = button.Get();
    if (SceneObject* lock = mark.Get(); lock && watched) lock->SetActive(!watched->interactable);
}

}  // namespace gf
