#pragma once

#include <string>
#include <vector>

#include "core/WeaponMessages.h"
#include "combat/TagList.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class AILook;
class WeaponLauncher;

/// A car's weapons: the WeaponLaunchers under it (found once, when created, active ones in
/// hierarchy order; none found leaves WeaponLists as it was), the selection, continuous fire
/// while the fire button is held, and the switch between manual and automatic fire (the
/// aimer `ai_look` enabled).
///
/// Every frame: the selected weapon's Shoot while isLaunch_Continuous; then only the selected
/// launcher keeps OnActive. A selection outside 0..count − 1, or a missing entry, selects
/// nothing.
///
/// Messages: "Switch_Selective_Weapon" (no range check; the aimer follows), "FireButton_Down"
/// / "FireButton_Up", "ShootAuto" / "ShootWill" (the aimer on / off on the player's car only;
/// the fire button hidden / shown on every car), "Ai_ShootMode" (the aimer on AI cars only).
///
/// Observables, per car name N (the nearest tagged object at or above the controller):
/// "cars/N/weapon" (CurrentWeapon), "cars/N/autoFire" (the aimer enabled),
/// "cars/N/ammo", "cars/N/reloading", "cars/N/lockedTarget" (the selected launcher's; 0,
/// false and "" while nothing is selected).
class WeaponController final : public Component {
public:
    TagList TargetTag = EnemyTags();
    std::vector<Ref<WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;
    bool ShowCrosshair = false;
    bool isLaunch_Continuous = false;
    bool is_Ai = false;
    Ref<AILook> ai_look;
    /// The on-screen fire button.
    Ref<SceneObject> shootbutton;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

    /// WeaponLists[CurrentWeapon] when that is in range and exists, else null.
    WeaponLauncher* GetCurrentWeapon() const;
    /// Shoot of the selected weapon, once.
    void LaunchWeapon();
    /// Selects `index`, then LaunchWeapon().
    void LaunchWeapon(int index);
    /// The next weapon, wrapping to 0; the aimer follows.
    void SwitchWeapon();

    void Switch_Selective_Weapon(int Weapon_Id);
    void FireButton_Down() { isLaunch_Continuous = true; }
    void FireButton_Up() { isLaunch_Continuous = false; }
    void ShootAuto();
    void ShootWill();
    void Ai_ShootMode(bool Active_AI_Weapons);
    /// Stops firing and aiming for good.
    void Cease_Fire();

    static constexpr auto kMessages = MessageTable(
        On<&WeaponController::Switch_Selective_Weapon>(kSwitchSelectiveWeapon),
        On<&WeaponController::FireButton_Down>(kFireButtonDown), On<&WeaponController::FireButton_Up>(kFireButtonUp),
        On<&WeaponController::ShootAuto>(kShootAuto), On<&WeaponController::ShootWill>(kShootWill),
        On<&WeaponController::Ai_ShootMode>(kAiShootMode), On<&WeaponController::Cease_Fire>(kCeaseFire));

private:
    void SetAimer(bool enabled);
    void ShowShootButton(bool shown);
};

}  // namespace gf
