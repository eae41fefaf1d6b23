#pragma once

namespace gf {

class SceneObject;
class VehicleCamera;
class World;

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

/// Builds the gameplay HUD, a canvas named "HUD" laid out for a phone in landscape (1280×720
/// reference, expanded to the screen's shape, inside its safe area): steering bottom-left with
/// the weapon buttons above it, pedals, handbrake, boost and fire bottom-right, the dashboard
/// (tachometer, speed, gear) bottom-centre, the player's health bar top-left, an empty panel
/// for rivals' health bars below it, the full-screen damage overlay (hidden flash), and along
/// the top edge the race position and laps (left) and the reset, camera, followed-car, police,
/// automatic-throttle, shooting-mode and back-to-my-car buttons (right). Every widget is
/// anchored to the edge it sits by, so everything stays on screen from 4:3 to 21:9.
///
/// Every control is a Button bound to `camera`'s operations, and every pointer holds its own
/// button, so throttle and steering work together:
///   throttle 1 / reverse −1 while held, 0 on release; steering left −1 / right 1 while held,
///   0 on release; handbrake and boost while held; fire down / up; reset, camera, police and
///   weapon buttons on click; the followed-car button runs CarViewSwitch, and the
///   back-to-my-car button the CarSwitch on the camera's object for GameManager::Car_Id; the automatic-throttle pair switches the throttle and swaps
///   which of the pair and the throttle pedal are shown; the shooting-mode pair sends
///   Auto_Shoot / Manual_Shoot and swaps which of the pair is shown; the weapon buttons follow
///   the player's selected weapon and ammunition (WeaponButtons).
/// It also hands `camera` its widgets: CarUI, the position and lap texts, the steering controls
/// (Control_L, Control_R), the throttle pedal (drive_paddle) and the automatic-throttle pair
/// (autorace_btn, manulrace_btn). A binding whose camera is gone does nothing.
///
/// Images name sprites ("hud_…"); the window build draws procedural shapes for them.
SceneObject& BuildGameplayHud(World& world, VehicleCamera& camera);

}  // namespace gf
