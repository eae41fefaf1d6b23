#pragma once

#include <memory>

#include "content/combat/WeaponTuning.h"
#include "platform/scene/Template.h"

namespace gf {

class AudioClipLibrary;

/// Tag of every projectile template root, so aim rays can tell shots from cars.
inline constexpr const char* kProjectileTag = "Projectile";

/// The templates a weapon fires and leaves behind. Sounds are looked up in `clips` (may be
/// null: silent effects). `layer` is the physics layer of the shots (combat_layers).
struct CombatTemplates {
    std::shared_ptr<const Template> shot;    ///< what the launcher spawns per bullet
    std::shared_ptr<const Template> muzzle;  ///< muzzle flash (guns and missiles)
    std::shared_ptr<const Template> shell;   ///< ejected shell (guns only)
};

/// Bullet: MoverBullet + direct-hit Damage with a spark impact, sphere collider, no gravity.
/// Missile: seeking MoverMissile + explosive Damage whose effect is a fireball with a push,
/// a bang and flying debris. Ray: a RayShoot with a trail and a small impact explosion.
CombatTemplates MakeCombatTemplates(const LauncherTuning& tuning, int layer, const AudioClipLibrary* clips);

}  // namespace gf
