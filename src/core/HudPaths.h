#pragma once

namespace gf {

/// Object paths of the gameplay HUD's widgets (for PointerDriver, tests and the autopilot).
namespace hud {
inline constexpr const char* kCanvas = "HUD";
inline constexpr const char* kThrottle = "HUD/Throttle";
inline constexpr const char* kReverse = "HUD/Reverse";
inline constexpr const char* kSteerLeft = "HUD/SteerLeft";
inline constexpr const char* kSteerRight = "HUD/SteerRight";
inline constexpr const char* kHandbrake = "HUD/Handbrake";
inline constexpr const char* kBoost = "HUD/Boost";
inline constexpr const char* kFire = "HUD/Fire";
inline constexpr const char* kSpeed = "HUD/Dashboard/Speed";
inline constexpr const char* kGear = "HUD/Dashboard/Gear";
inline constexpr const char* kNeedle = "HUD/Dashboard/Tachometer/Needle";
inline constexpr const char* kPosition = "HUD/TopBar/Race/Position";
inline constexpr const char* kTotal = "HUD/TopBar/Race/Total";
inline constexpr const char* kLap = "HUD/TopBar/Race/Lap";
inline constexpr const char* kTotalLaps = "HUD/TopBar/Race/TotalLaps";
/// The time of the lap being driven and the best lap so far, beside the lap counter.
inline constexpr const char* kLapTime = "HUD/TopBar/Race/LapTime";
inline constexpr const char* kBestLap = "HUD/TopBar/Race/BestLap";
/// The track outline with a dot per car, below the race texts.
inline constexpr const char* kMinimap = "HUD/Minimap";
inline constexpr const char* kReset = "HUD/TopBar/Reset";
inline constexpr const char* kCamera = "HUD/TopBar/Camera";
/// Follow the next car of the race; back to the player's own car (shown while following another).
inline constexpr const char* kView = "HUD/TopBar/View";
inline constexpr const char* kMyCar = "HUD/TopBar/MyCar";
inline constexpr const char* kPolice = "HUD/TopBar/Police";
inline constexpr const char* kAutoOn = "HUD/TopBar/AutoOn";
inline constexpr const char* kAutoOff = "HUD/TopBar/AutoOff";
/// The shooting-mode pair: automatic fire (the fire button hides) and manual fire.
inline constexpr const char* kShootAuto = "HUD/TopBar/ShootAuto";
inline constexpr const char* kShootManual = "HUD/TopBar/ShootManual";
/// The player's health bar, and the damage overlay (tag "Blood"; its child "Flash" shows).
inline constexpr const char* kHealth = "HUD/Health";
inline constexpr const char* kBlood = "HUD/Blood";
/// Rivals' health bars, one panel per level: "HUD/Rivals/Level N/Rival K".
inline constexpr const char* kRivals = "HUD/Rivals";
/// Weapon buttons "HUD/Weapons/Weapon0" … "Weapon2" select weapons 0 (gun), 1 (missile), 2 (ray);
/// each has a child "Selected" (shown on the selected weapon's button) and a text "Ammo".
inline constexpr const char* kWeaponPrefix = "HUD/Weapons/Weapon";
inline constexpr int kWeaponButtons = 3;
}  // namespace hud

}  // namespace gf
