#pragma once

#include "core/HudPaths.h"

namespace gf {

class SceneObject;
class VehicleCamera;
class World;


/// Builds the gameplay HUD, a canvas named "HUD" laid out for a phone in landscape (1280×720
/// reference): steering bottom-left, pedals, handbrake, boost and fire bottom-right, the
/// dashboard (tachometer, speed, gear) bottom-centre, the player's health bar top-left, an empty
/// panel for rivals' health bars below it, the full-screen damage overlay (hidden flash), and
/// along the top edge the race position and laps and the reset, camera, police,
/// automatic-throttle, shooting-mode and weapon buttons.
///
/// Every control is a Button bound to `camera`'s operations, and every pointer holds its own
/// button, so throttle and steering work together:
///   throttle 1 / reverse −1 while held, 0 on release; steering left −1 / right 1 while held,
///   0 on release; handbrake and boost while held; fire down / up; reset, camera, police and
///   weapon buttons on click; the automatic-throttle pair switches the throttle and swaps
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
