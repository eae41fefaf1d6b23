/*
 * Selects and triggers a car's weapons. Creation collects the launchers, start passes them the
 * shared settings and registers the observables, and each update fires the selection and marks it
 * active. CurrentWeapon is the state that ties these together: firing, activation and the observed
 * values go through GetCurrentWeapon, which turns a bad index into null. The message handlers
 * mostly change flags or the index, and the next update acts on them.
 */
#include "combat/WeaponController.h"

#include "combat/AILook.h"
#include "combat/WeaponLauncher.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

/// The car a controller belongs to: the nearest tagged object at or above it (an AI car's
/// controller sits on an untagged child), else the root.
const SceneObject& CarOf(const SceneObject& object) {
    const SceneObject* at = &object;
    // The loop stops at the root without testing its tag, so an entirely untagged hierarchy yields
    // the root.
    for (; at->Parent(); at = at->Parent()) {
        if (!at->CompareTag("Untagged")) return *at;
    }
    return *at;
}

/// The launcher is enabled and every object from its own up to (not including) `top` is
/// switched on.
bool ActiveBelow(const WeaponLauncher& launcher, const SceneObject& top) {
    if (!launcher.Enabled()) return false;
    // A launcher sitting on `top` itself skips the loop, so its enabled flag alone decides.
    for (const SceneObject* at = &launcher.Object(); at && at != &top; at = at->Parent()) {
        if (!at->ActiveSelf()) return false;
    }
    return true;
}

}  // namespace

void WeaponController::OnCreated() {
    // Children may not be marked active yet while this object is being switched on, so the
    // test is made along the path from each launcher up to this object.
    std::vector<WeaponLauncher*> found;
    for (WeaponLauncher* launcher : Object().GetComponentsInChildren<WeaponLauncher>(true)) {
        if (ActiveBelow(*launcher, Object())) found.push_back(launcher);
    }
    if (found.empty()) return;
    WeaponLists.assign(found.begin(), found.end());
    for (WeaponLauncher* launcher : found) launcher->TargetTag = TargetTag;
}

void WeaponController::OnStart() {
    for (const Ref<WeaponLauncher>& entry : WeaponLists) {
        if (WeaponLauncher* launcher = entry.Get()) {
            // Set again here because WeaponLists may hold entries that OnCreated did not find, and
            // TargetTag may have changed since then.
            launcher->TargetTag = TargetTag;
            launcher->ShowCrosshair = ShowCrosshair;
        }
    }
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    // The name is read once, so renaming the car later does not change the registered paths.
    const std::string prefix = "cars/" + CarOf(Object()).Name() + "/";
    observables->Register(*this, prefix + "weapon", [this] { return ObservedValue(CurrentWeapon); });
    observables->Register(*this, prefix + "autoFire", [this] {
        const AILook* aimer = ai_look.Get();
        return ObservedValue(aimer && aimer->Enabled());
    });
    // The callbacks look up the selection each time they are read, so they follow a weapon switch
    // without being registered again.
    observables->Register(*this, prefix + "ammo", [this] {
        const WeaponLauncher* weapon = GetCurrentWeapon();
        return ObservedValue(weapon ? int{weapon->Ammo} : 0);
    });
    observables->Register(*this, prefix + "reloading", [this] {
        const WeaponLauncher* weapon = GetCurrentWeapon();
        return ObservedValue(weapon && weapon->Reloading);
    });
    observables->Register(*this, prefix + "lockedTarget", [this] {
        const WeaponLauncher* weapon = GetCurrentWeapon();
        const SceneObject* locked = weapon ? weapon->LockedTarget() : nullptr;
        return ObservedValue(locked ? locked->Name() : std::string());
    });
}

void WeaponController::OnUpdate() {
    if (isLaunch_Continuous) LaunchWeapon();
    // Clearing every launcher first means a weapon switch needs no record of the previous
    // selection.
    for (const Ref<WeaponLauncher>& entry : WeaponLists) {
        if (WeaponLauncher* launcher = entry.Get()) launcher->OnActive = false;
    }
    if (WeaponLauncher* selected = GetCurrentWeapon()) selected->OnActive = true;
}

WeaponLauncher* WeaponController::GetCurrentWeapon() const {
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<std::size_t>(CurrentWeapon)].Get();
}

void WeaponController::LaunchWeapon() {
    if (WeaponLauncher* weapon = GetCurrentWeapon()) weapon->Shoot();
}

void WeaponController::LaunchWeapon(int index) {
    // The index is stored unchecked; one out of range makes the launch do nothing and stays
    // selected.
    CurrentWeapon = index;
    LaunchWeapon();
}

void WeaponController::SwitchWeapon() {
    CurrentWeapon += 1;
    // With three weapons, index 2 becomes 3 and wraps to 0. An empty list also ends at 0, where
    // GetCurrentWeapon still returns null.
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
    if (AILook* aimer = ai_look.Get()) aimer->indexWeapon = CurrentWeapon;
}

void WeaponController::Switch_Selective_Weapon(int Weapon_Id) {
    CurrentWeapon = Weapon_Id;
    if (AILook* aimer = ai_look.Get()) aimer->indexWeapon = Weapon_Id;
}

void WeaponController::ShootAuto() {
    // An AI car's aimer is left alone here, since Ai_ShootMode controls it.
    if (!is_Ai) SetAimer(true);
    ShowShootButton(false);
}

void WeaponController::ShootWill() {
    if (!is_Ai) SetAimer(false);
    ShowShootButton(true);
}

void WeaponController::Cease_Fire() {
    isLaunch_Continuous = false;
    // Unlike the shoot-mode handlers, this switches the aimer off whatever is_Ai says.
    SetAimer(false);
    SetEnabled(false);
}

void WeaponController::Ai_ShootMode(bool Active_AI_Weapons) {
    if (is_Ai) SetAimer(Active_AI_Weapons);
}

void WeaponController::SetAimer(bool enabled) {
    if (AILook* aimer = ai_look.Get()) aimer->SetEnabled(enabled);
}

void WeaponController::ShowShootButton(bool shown) {
    if (SceneObject* button = shootbutton.Get()) button->SetActive(shown);
}

}  // namespace gf
