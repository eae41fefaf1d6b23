#pragma once

#include "content/combat/WeaponTuning.h"
#include "platform/base/Handle.h"

namespace gf {

class DamageManager;
class SceneObject;
class Slider;
class WeaponController;
class World;

/// Loadout files of the two sides.
inline constexpr const char* kPlayerLoadout = "player";
inline constexpr const char* kRivalLoadout = "rival";

/// A car's armament as built.
struct CarArmament {
    /// The object carrying the WeaponController: the car itself for the player's car (the
    /// dashboard's messages go there), a "Weapons" child for an AI car.
    Ref<SceneObject> controllerObject;
    /// The turning mount ("WeaponMount") that carries the AILook and the launchers.
    Ref<SceneObject> mount;
};

/// Arms `car`: a mount on its roof with an AILook (off: manual fire, or until "Ai_ShootMode")
/// turning toward the other side's tag, and one launcher per entry of the loadout, with their
/// barrel points, sounds, lock-on markers and shot templates. A player's car aims at "Enemy"
/// and spares "Player"; an AI car the reverse. `shootButton` is the HUD fire button (player).
/// `aiWeapon` is the weapon an AI aimer fires.
CarArmament ArmCar(World& world, SceneObject& car, const WeaponLoadout& loadout, bool isAi,
                   const Ref<SceneObject>& shootButton, int aiWeapon = 0);

/// Gives `car` its hit points: a DamageManager (HP from the loadout, impact sounds, the health
/// bar, the destruction effect — smoke and fire above the car, off until destroyed), a
/// Dead_Script, a DamageRelay on every child that carries colliders, and on an AI car a
/// RetireOnDead (its wreck lets the traffic through).
DamageManager& AddCarDamage(World& world, SceneObject& car, const WeaponLoadout& loadout, bool isAi,
                            const Ref<SceneObject>& weaponObject, const Ref<Slider>& healthBar);

}  // namespace gf
