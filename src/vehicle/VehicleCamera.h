#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/base/Handle.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "vehicle/CarUIClass.h"
#include "vehicle/VehicleControl.h"

namespace gf {

/// The chase camera and dashboard of the gameplay scene, on the main camera's object (which
/// carries the Camera whose field of view it widens with speed).
///
/// Set-up (OnStart): marks the game as played once, finds the "ads" object, attaches to
/// Player_Cars[GameManager::Car_Id], then picks the control mode (tilt only when the stored
/// and the in-memory "Controls_Id" are both 1, else touch with both reset to 0) and the
/// throttle mode from GameManager::Race_status, showing and hiding the throttle buttons.
///
/// Frame update (OnUpdate), nothing at all while `target` is unset:
///   1. race position and lap texts from the player car's Car_Rank_Manager, unless the player
///      has finished (the finish writes the final position itself);
///   2. carScript re-read from `target`;
///   3. keys G (car reset), R (reload the scene), E (police lights);
///   4. the reset hold-off counts down in game time;
///   5. dashboard: speed, gear text and colour, tachometer needle;
///   6. field of view 60 + speed / 10, within [60, 90];
///   7. key C: next viewpoint;
///   8. a fixed viewpoint (Switch ≥ 1): its position at once, its rotation eased in; or
///   9. the chase view: pitch and yaw smooth-damped toward the car's (pitch + Angle), the
///      camera `distance` behind a pivot `height` above the car, pulled in to the first
///      obstacle on `lineOfSightMask` (in a drawn run: an undrawn one casts no ray).
///
/// The public operations are the targets of the on-screen controls. Driving controls write the
/// followed car's VehicleControl and do nothing while there is none; weapon controls become
/// named messages to the player's car (see WeaponMessages.h).
///
/// Observables: "dashboard/speed", "dashboard/gear", "dashboard/gearColor" ("green", "red",
/// "white"), "dashboard/position", "dashboard/total", "dashboard/lap", "dashboard/totalLaps"
/// (the widgets' texts, "" without the widget), "dashboard/needle" (thisAngle),
/// "camera/view" (Switch), "camera/fieldOfView".
class VehicleCamera final : public Component {
public:
    /// Upward force of a car reset, and the seconds until the next reset is allowed.
    static constexpr float kResetForce = 500000.0f;
    static constexpr float kResetHoldOff = 2.0f;

    // --- Scene content and state, in the order the scene sets them --------------------------
    /// The car followed; set at scene start to the player's car.
    Ref<SceneObject> target;
    /// Cars the view can be cycled through (CarViewSwitch).
    std::vector<Ref<SceneObject>> Cars_;
    /// Smoothing time of the chase angles, seconds.
    float smooth = 0.3f;
    /// Camera distance behind the pivot, metres.
    float distance = 5.0f;
    /// Pivot height above the car's origin, metres.
    float height = 1.0f;
    /// Extra downward pitch added to the car's pitch, degrees.
    float Angle = 20.0f;
    /// Fixed viewpoints; the car's CarSetting::cameraSwitchView at scene start.
    std::vector<Ref<SceneObject>> cameraSwitchView;
    /// Layers that block the camera's line of sight (none by default).
    std::uint32_t lineOfSightMask = 0;
    CarUIClass CarUI;
    /// Velocity states of the yaw and pitch smoothing.
    float yVelocity = 0.0f;
    float xVelocity = 0.0f;
    /// 0 = chase view; k ≥ 1 = viewpoint k − 1.
    int Switch = 0;
    /// Gear shown.
    int gearst = 0;
    /// Tachometer needle angle, degrees.
    float thisAngle = -150.0f;
    /// Seconds until the next car reset is allowed.
    float restTime = 0.0f;
    /// The player car's body (set at scene start; car switches leave it).
    Ref<RigidBody> myRigidbody;
    /// The followed car's controller, re-read every frame.
    Ref<VehicleControl> carScript;
    /// On-screen steering controls, hidden in tilt mode.
    Ref<SceneObject> Control_R;
    Ref<SceneObject> Control_L;
    /// The selectable player cars, indexed by GameManager::Car_Id.
    std::vector<Ref<SceneObject>> Player_Cars;
    /// Last race position, number of cars, current lap and total laps shown.
    int Car_Rank = 0;
    int Total_Cars = 0;
    int C_lap = 0;
    int T_lap = 0;
    /// Police lights toggle, 0 or 1.
    int PLValue = 0;
    /// Position in Cars_.
    int index = 0;
    /// The ad orchestrator's object; found by name at scene start when unset.
    Ref<SceneObject> ads;
    /// Button that turns automatic throttle on, button that turns it off, throttle pedal.
    Ref<SceneObject> autorace_btn;
    Ref<SceneObject> manulrace_btn;
    Ref<SceneObject> drive_paddle;
    /// Race position and lap widgets.
    Ref<Text> RankText;
    Ref<Text> Total_Rank;
    Ref<Text> Cur_lap;
    Ref<Text> total_lap;
    /// The sources the last StopAllAudio / PlayAllAudio collected.
    std::vector<Ref<AudioSource>> allAudioSources;

    void OnCreated() override;
    /// Set-up.
    void OnStart() override;
    /// The frame update.
    void OnUpdate() override;

    // --- Driving controls ---------------------------------------------------------------
    /// Throttle pedal: 1 while held, 0 on release.
    void CarAccelForward(float amount);
    /// Reverse pedal: −1 while held, 0 on release (automatic throttle tests for exactly −1).
    void CarAccelBack(float amount);
    /// Steering, −1 (left) … 1 (right).
    void CarSteer(float amount);
    void CarHandBrake(bool HBrakeing);
    /// Boost.
    void CarShift(bool Shifting);
    /// Touch steering: writes 0 to GameManager::Controls_Id and the stored "Controls_Id"; with a
    /// car, shows the steering controls and sets its control mode to touch.
    void Mode_Touch();
    /// Tilt steering: writes 1 to both; with a car, hides the steering controls and sets its
    /// control mode to Accelrometer_.
    void Mode_Accelorometer();
    /// Automatic throttle on (accelFwd 1, Auto_Race, Race_status 1) or off (0, false, 0). The
    /// buttons' visibility is not changed.
    void Auto_Accel_ON();
    void Auto_Accel_OFF();
    /// The throttle buttons for automatic throttle (only the button that turns it off) or for
    /// manual throttle (the pedal and the button that turns it on). Unset buttons are skipped.
    void ShowThrottleButtons(bool automatic);
    /// Lifts the player car upright (facing the camera's yaw) and stops it; at most once per
    /// kResetHoldOff seconds of game time.
    void RestCar();
    /// Toggles PLValue and the followed car's PoliceLights, if it has them.
    void PoliceLightSwitch();
    /// Next viewpoint: chase, 1, …, n, chase.
    void CameraSwitch();
    void SwitchCamView() { CameraSwitch(); }
    /// Follows the next car of Cars_ (from 0: 1, 2, …, last, 0). Nothing with an empty list.
    void CarViewSwitch();

    // --- Weapon controls: messages to the player's car ----------------------------------
    void Weapon_Switch(int weapon_id);
    void Fire_Down();
    void Fire_Up();
    /// "ShootAuto", then GameManager::shoot_status = 1.
    void Auto_Shoot();
    /// "ShootWill" and "Reset_Weapons", then GameManager::shoot_status = 0.
    void Manual_Shoot();
    void ShootMode_Ai(bool _Status);

    /// 1 shows the native ad, 0 hides it (messages to the "ads" object); other values do nothing.
    void _NativeAds(int value);
    /// Collect every audio source of the scene into allAudioSources and stop / play each.
    void StopAllAudio();
    void PlayAllAudio();

    /// Player_Cars[GameManager::Car_Id], or null when that entry is missing or gone.
    SceneObject* PlayerCar() const;

private:
    void RegisterObservables();
    void ChooseControlMode();
    void ChooseThrottleMode();
    /// Stores the steering choice (0 touch, 1 tilt) and, with a car, applies it.
    void SetSteering(int controlsId, ControlMode mode);
    void ShowRaceTexts();
    void ShowDashboard(const VehicleControl& car);
    void ShowFieldOfView(const VehicleControl& car);
    void FollowViewpoint();
    void FollowChase(SceneObject& car);
    /// Distance from `pivot` along `back` to the first obstacle, at most `distance`.
    float LineOfSight(const glm::vec3& pivot, const glm::vec3& back) const;
    void SendToPlayerCar(const Message<void>& message);
    template <class A>
    void SendToPlayerCar(const Message<A>& message, A arg);
    void CollectAudioSources();
};

}  // namespace gf
