/*
 * Keeps a car's hit points and carries out its destruction. ApplyDamage filters each report,
 * lowers HP, updates the display and, on the hit that empties HP, sends the death message before
 * Destroyed shuts the car down. BloodFlash runs alongside as a sequence that outlives the call
 * which started it.
 */
#include "combat/DamageManager.h"

#include "combat/FlightOnDead.h"
#include "core/AiMessages.h"
#include "core/VehicleMessages.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/observe/Observables.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

/// The flash of a damage overlay: its first child, if it has one.
SceneObject* OverlayFlash(const Ref<SceneObject>& overlay) {
    SceneObject* blood = overlay.Get();
    return blood && blood->GetTransform().ChildCount() > 0 ? &blood->GetTransform().Child(0).Object() : nullptr;
}

}  // namespace

void DamageManager::OnStart() {
    if (Slider* bar = HealthBar.Get()) bar->SetValue(HP);
    if (auto* observables = GetWorld().GetService<Observables>()) {
        const std::string prefix = "cars/" + Object().Name() + "/";
        observables->Register(*this, prefix + "hp", [this] { return ObservedValue(double{HP}); });
    }
}

void DamageManager::ApplyDamage(DamagePackage package) {
    // The HP test also makes destruction happen once: from 100 HP, the fifth hit of 20 reaches 0
    // and destroys the car, and a sixth stops here.
    if (HP <= 0.0f || ceasedFire_ || package.Owner.Get() == &Object()) return;
    if (!HitSound.empty()) {
        if (auto* audio = GetWorld().GetService<AudioSystem>()) {
            // The integer range leaves out its upper bound, so three sounds give 0 to 2; the empty
            // check above guarantees at least one entry.
            const int pick = Context().GetRandom().Range(0, static_cast<int>(HitSound.size()));
            audio->PlayClipAtPoint(HitSound[static_cast<std::size_t>(pick)], GetTransform().Position());
        }
    }
    HP -= static_cast<float>(package.Damage);
    if (Slider* bar = HealthBar.Get()) {
        bar->SetValue(HP);
        if (!Is_Ai) {
            if (SceneObject* blood = GetWorld().FindWithTag(kBloodTag))
                StartSequence(BloodFlash(Ref<SceneObject>(blood)));
        }
    }
    if (HP <= 0.0f) {
        Object().Send(kOnDead, package.Owner);
        Destroyed();
    }
}

void DamageManager::Destroyed() {
    if (SceneObject* effect = Effect.Get()) effect->SetActive(true);
    if (Is_Ai) {
        Object().Send(kStopDriving);
        Object().SetTag(kDeadTag);
    } else {
        Object().Send(kStopPlayerCar);
    }
    Object().Send(kOffSoundCar);
    if (SceneObject* weapons = weapon_ctrl.Get()) weapons->SetActive(false);
}

Sequence DamageManager::BloodFlash(Ref<SceneObject> overlay) {
    if (SceneObject* flash = OverlayFlash(overlay)) flash->SetActive(true);
    co_await Wait(kFlashSeconds);
    // The overlay is resolved again after the wait instead of keeping a raw pointer, because the
    // scene may have changed in those two seconds.
    if (SceneObject* flash = OverlayFlash(overlay)) flash->SetActive(false);
}

}  // namespace gf
