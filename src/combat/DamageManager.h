#pragma once

#include <vector>

#include "core/WeaponMessages.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Handle.h"
#include "platform/messages/DamagePackage.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Sequence.h"
#include "platform/ui/Slider.h"

namespace gf {

/// A hit report: subtract the package's damage from the receiver's hit points.
inline constexpr Message<DamagePackage> kApplyDamage{"ApplyDamage"};

/// A car's hit points. Every hit ("ApplyDamage") plays an impact sound, lowers HP, shows it on
/// the health bar and, on the player's car, flashes the HUD's "Blood" overlay for 2 s of game
/// time (each hit runs its own flash; an earlier flash may hide the overlay while a later one
/// still waits). Hits on a destroyed car (HP ≤ 0) are ignored, and so are the car's own: a
/// package whose `Owner` is this car (its own shots and blasts) does no damage.
///
/// The hit that brings HP to 0 or below destroys the car, with messages to its own object in
/// this order: "OnDead" with the attacker, then "Stop_Driving" (AI) or "StopPlayerCar"
/// (player), then "OffSoundCar". The destruction also switches `Effect` on, tags an AI car
/// "Dead" and switches `weapon_ctrl` off. The car object stays in the scene.
///
/// Observables, per car name N: "cars/N/hp", "cars/N/tag" ("Dead" once an AI car is destroyed).
class DamageManager final : public Component {
public:
    /// Tag of the HUD's damage overlay (its first child is what flashes).
    static constexpr const char* kBloodTag = "Blood";
    /// Tag a destroyed AI car gets.
    static constexpr const char* kDeadTag = "Dead";
    /// Seconds the overlay shows per hit.
    static constexpr double kFlashSeconds = 2.0;

    /// Impact sounds, one picked at random per hit; may be empty.
    std::vector<AudioClipPtr> HitSound;
    /// Destruction effect, switched on when the car is destroyed; optional.
    Ref<SceneObject> Effect;
    float HP = 100.0f;
    /// Shows HP; optional.
    Ref<Slider> HealthBar;
    bool Is_Ai = false;
    /// The car's weapon controller object; optional.
    Ref<SceneObject> weapon_ctrl;

    void OnStart() override;
    void ApplyDamage(DamagePackage package);
    /// Later hits no longer count.
    void Cease_Fire() { ceasedFire_ = true; }
    static constexpr auto kMessages =
        MessageTable(On<&DamageManager::ApplyDamage>(kApplyDamage), On<&DamageManager::Cease_Fire>(kCeaseFire));

private:
    void Destroyed();
    Sequence BloodFlash(Ref<SceneObject> overlay);

    bool ceasedFire_ = false;
};

}  // namespace gf
