/*
 * Refreshes the weapon buttons every frame by following the camera to the player's car and on to
 * its WeaponController. A break anywhere in that chain leaves weapons null, which clears the marks
 * and captions.
 */
#include "combat/WeaponButtons.h"

#include <string>

#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"
#include "platform/ui/Text.h"
#include "vehicle/VehicleCamera.h"

namespace gf {
namespace {

std::string AmmoCaption(const WeaponLauncher* launcher) {
    // The endless case is tested first, so such a weapon stays blank even while its Reloading flag
    // is set.
    if (!launcher || launcher->InfinityAmmo) return "";
    if (launcher->Reloading) return "...";
    return std::to_string(launcher->Ammo);
}

}  // namespace

void WeaponButtons::OnUpdate() {
    const VehicleCamera* view = camera.Get();
    const SceneObject* car = view ? view->PlayerCar() : nullptr;
    const WeaponController* weapons = car ? car->GetComponent<WeaponController>() : nullptr;
    for (int i = 0; i < hud::kWeaponButtons; ++i) {
        const bool selected = weapons && weapons->CurrentWeapon == i;
        if (SceneObject* mark = marks[i].Get(); mark && mark->ActiveSelf() != selected) mark->SetActive(selected);
        // A car may have fewer weapons than there are buttons, so the index is checked against its
        // list.
        const WeaponLauncher* launcher =
            weapons && i < static_cast<int>(weapons->WeaponLists.size()) ? weapons->WeaponLists[i].Get() : nullptr;
        if (Text* text = ammo[i].Get()) text->text = AmmoCaption(launcher);
    }
}

}  // namespace gf
