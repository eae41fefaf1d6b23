#pragma once

#include "core/HudPaths.h"

namespace gf {

class SceneObject;
class VehicleCamera;
class World;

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
///   back-to-my-car button the CarSwitch on the camera's object for GameManager::Car_Id; the automatic-throttle pair
///   switches the throttle and swaps which of the pair and the throttle pedal are shown; the shooting-mode pair sends
///   Auto_Shoot / Manual_Shoot and swaps which of the pair is shown; the weapon buttons follow
///   the player's selected weapon and ammunition (WeaponButtons).
/// It also hands `camera` its widgets: CarUI, the position and lap texts, the steering controls
/// (Control_L, Control_R), the throttle pedal (drive_paddle) and the automatic-throttle pair
/// (autorace_btn, manulrace_btn). A binding whose camera is gone does nothing.
///
/// Images name sprites ("hud_…"); the window build draws procedural shapes for them.
SceneObject& BuildGameplayHud(World& world, VehicleCamera& camera);

}  // namespace gf
