/*
 * Places the camera behind or on a car each frame, shows that car's readings on the dashboard, and
 * carries the operations of the on-screen controls. OnStart binds the car, its controller, its
 * body and its viewpoints first, because the steering and throttle choices that follow write
 * through the controller. OnUpdate then re-reads the controller from the followed car, refreshes
 * texts and field of view, and places the camera last. Driving operations act on the followed car,
 * while weapon messages and race texts use the player's car, and the two differ once the view is
 * cycled. GameManager holds the choices shared with the rest of the game.
 */
#include "vehicle/VehicleCamera.h"

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "core/CarRankManager.h"
#include "core/GameManager.h"
#include "core/RaceMessages.h"
#include "core/SceneRefs.h"
#include "core/StoredKeys.h"
#include "core/WeaponMessages.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Rotation.h"
#include "platform/observe/Observables.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "vehicle/DashboardReadout.h"
#include "vehicle/PoliceLights.h"

namespace gf {
namespace {

constexpr float kBaseFieldOfView = 60.0f;
// Reached at speed 300, since 300 / 10 + 60 = 90; higher speeds widen the view no further.
constexpr float kMaxFieldOfView = 90.0f;
/// Speed units per degree of extra field of view.
constexpr float kSpeedPerFovDegree = 10.0f;
/// Rate at which a fixed viewpoint's rotation is eased in, per second.
constexpr float kViewpointTurnRate = 5.0f;

// Returns a copy, and an empty string for an unset widget, so an observer cannot tell a missing
// widget from a blank one.
std::string TextOf(const Ref<Text>& widget) {
    const Text* text = widget.Get();
    return text ? text->text : std::string();
}

void SetText(const Ref<Text>& widget, std::string value) {
    if (Text* text = widget.Get()) text->text = std::move(value);
}

/// Writes `value` in decimal, as std::to_string would, only when the text shows something else.
void SetNumber(const Ref<Text>& widget, int value) {
    Text* text = widget.Get();
    if (!text) return;
    // A 32-bit int needs at most 11 characters ("-2147483648"), so the conversion cannot run out
    // of room. to_chars writes no terminator, which is why the view below takes its length from
    // the returned end pointer.
    char digits[16];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const std::string_view shown(digits, static_cast<std::size_t>(end - digits));
    if (text->text != shown) text->text.assign(shown);
}

}  // namespace

// --- Lifecycle ------------------------------------------------------------------------------

void VehicleCamera::OnCreated() { RegisterObservables(); }

void VehicleCamera::OnStart() {
    WriteKey(Context().Settings(), keys::kIsPlayedOnce, 1);
    if (!ads) ads = GetWorld().Find(kAdsObjectName);
    // This block has to come before the two mode choices: with carScript still unset they would
    // record the choice but leave the car and the steering controls untouched.
    if (SceneObject* car = PlayerCar()) {
        target = car;
        carScript = car->GetComponent<VehicleControl>();
        myRigidbody = car->GetComponent<RigidBody>();
        // Taken from the car at start only. CarViewSwitch changes target but not this list, so the
        // fixed viewpoints stay those of the player's car.
        if (carScript) cameraSwitchView = carScript->carSetting.cameraSwitchView;
    } else {
        LogWarningOnce("VehicleCamera: no player car at GameManager.Car_Id; the camera stays put");
    }
    ChooseControlMode();
    ChooseThrottleMode();
}

void VehicleCamera::ChooseControlMode() {
    const GameManager& game = GameManager::Instance(Context());
    // Reads the setting anew on each call, so the tilt test sees what Mode_Touch has just written.
    // With 1 stored and 0 in memory, touch runs, both become 0 and the tilt test fails.
    auto stored = [this] { return ReadKey(Context().Settings(), keys::kControlsId); };
    // Touch first, which resets both choices, so tilt survives only when both were 1.
    if (stored() == 0 || game.Controls_Id == 0) Mode_Touch();
    if (stored() == 1 || game.Controls_Id == 1) Mode_Accelorometer();
}

void VehicleCamera::ChooseThrottleMode() {
    // The mode operations leave the buttons alone, so each case sets them as well. A status other
    // than 0 or 1 leaves throttle and buttons as the scene set them.
    switch (GameManager::Instance(Context()).Race_status) {
        case 1:
            Auto_Accel_ON();
            ShowThrottleButtons(true);
            break;
        case 0:
            Auto_Accel_OFF();
            ShowThrottleButtons(false);
            break;
        default: break;
    }
}

void VehicleCamera::OnUpdate() {
    SceneObject* car = target.Get();
    if (!car) return;
    if (!GameManager::Instance(Context()).IsPlayerFinish) ShowRaceTexts();
    // CarViewSwitch may have changed the target since the last frame, so the controller is fetched
    // before the dashboard and the driving controls use it.
    carScript = car->GetComponent<VehicleControl>();

    const Input* input = GetWorld().GetService<Input>();
    if (input && input->GetKeyDown(Key::G)) RestCar();
    if (input && input->GetKeyDown(Key::R)) GetWorld().ReloadScene();
    if (input && input->GetKeyDown(Key::E)) PoliceLightSwitch();

    // RestCar tests for exactly 0, so the countdown must land on 0 and not step past it. It runs
    // after the G key, so a reset in this frame already loses this frame's time: 2.0 becomes 1.98
    // at 0.02 s.
    if (restTime != 0.0f) restTime = MoveTowards(restTime, 0.0f, GetWorld().GetTime().DeltaTime());
    if (const VehicleControl* controller = carScript.Get()) {
        ShowDashboard(*controller);
        ShowFieldOfView(*controller);
    }
    // Read before the view is chosen below, so the new viewpoint is used in the same frame. The
    // view itself needs no VehicleControl: a target without one is still followed.
    if (input && input->GetKeyDown(Key::C)) CameraSwitch();

    if (Switch != 0) {
        FollowViewpoint();
    } else {
        FollowChase(*car);
    }
}

// --- Frame update steps ---------------------------------------------------------------------

void VehicleCamera::ShowRaceTexts() {
    // Uses the player's car and not target, so the texts keep showing the player's race while
    // another car is viewed. Without a record the last texts stay.
    const SceneObject* playerCar = PlayerCar();
    const Car_Rank_Manager* record = playerCar ? playerCar->GetComponent<Car_Rank_Manager>() : nullptr;
    if (!record) return;
    Car_Rank = record->Rank;
    Total_Cars = record->Total_AIcars_inRace;
    C_lap = record->lap;
    T_lap = record->t_lap;
    SetNumber(RankText, Car_Rank);
    SetNumber(Total_Rank, Total_Cars);
    SetNumber(Cur_lap, C_lap);
    SetNumber(total_lap, T_lap);
}

void VehicleCamera::ShowDashboard(const VehicleControl& car) {
    gearst = car.currentGear;
    SetText(CarUI.speedText, SpeedReadout(car.speed));
    if (Text* gearText = CarUI.GearText.Get()) {
        GearReadout gear = ReadGear(car.carSetting.automaticGear, gearst, car.NeutralGear, car.speed);
        gearText->text = std::move(gear.text);
        gearText->color = gear.color;
    }
    // Kept unnegated because the "dashboard/needle" observable reports this value; only the image
    // gets the opposite sign.
    thisAngle = TachometerAngle(car.motorRPM);
    // The needle image is drawn pointing up; a negative angle turns it clockwise.
    if (Image* needle = CarUI.tachometerNeedle.Get()) needle->rotation = -thisAngle;
}

void VehicleCamera::ShowFieldOfView(const VehicleControl& car) {
    Camera* camera = Object().GetComponent<Camera>();
    if (!camera) return;
    camera->SetFieldOfView(Clamp(car.speed / kSpeedPerFovDegree + kBaseFieldOfView, kBaseFieldOfView, kMaxFieldOfView));
}

void VehicleCamera::FollowViewpoint() {
    // Switch 1 maps to slot 0. A negative Switch turns into a huge unsigned slot and fails the
    // size check, so it leaves the camera where it is, as a viewpoint that is gone does.
    const auto slot = static_cast<std::size_t>(Switch - 1);
    const SceneObject* view = slot < cameraSwitchView.size() ? cameraSwitchView[slot].Get() : nullptr;
    if (!view) return;
    Transform& self = GetTransform();
    self.SetPosition(view->GetTransform().Position());
    self.SetRotation(
        Nlerp(self.Rotation(), view->GetTransform().Rotation(), GetWorld().GetTime().DeltaTime() * kViewpointTurnRate));
}

// Smooths the angles first and derives the position from the smoothed rotation, so the car stays
// framed while the camera swings round. With the default settings and a level car facing +Z, the
// settled camera is about 2.71 above and 4.70 behind it: 5 · sin 20° + 1 and 5 · cos 20°.
void VehicleCamera::FollowChase(SceneObject& car) {
    Transform& self = GetTransform();
    const float dt = GetWorld().GetTime().DeltaTime();
    const glm::vec3 own = QuatToEuler(self.Rotation());
    const glm::vec3 followed = QuatToEuler(car.GetTransform().Rotation());
    // The velocity fields carry the damping from frame to frame, so each axis needs its own. Angle
    // damping matters at the wrap: from 350 to 10 degrees the way is 20, not 340.
    const float pitch = SmoothDampAngle(own.x, followed.x + Angle, xVelocity, smooth, dt);
    const float yaw = SmoothDampAngle(own.y, followed.y, yVelocity, smooth, dt);
    // Roll is fixed at 0, which keeps the horizon level when the car leans or tips over.
    const glm::quat rotation = EulerToQuat({pitch, yaw, 0.0f});
    const glm::vec3 back = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 pivot = car.GetTransform().Position() + glm::vec3(0.0f, height, 0.0f);
    self.SetPositionAndRotation(pivot + back * LineOfSight(pivot, back), rotation);
}

float VehicleCamera::LineOfSight(const glm::vec3& pivot, const glm::vec3& back) const {
    PhysicsWorld* physics = GetWorld().GetService<PhysicsWorld>();
    if (!physics) return distance;
    if (!Context().Drawn()) {
        // Only what is drawn and heard depends on how close a wall pulls the camera in; the
        // changes the ray would have handed to the physics are handed over all the same.
        if (distance > 0.0f) physics->PlaceChanges();
        return distance;
    }
    // `back` has unit length, so the hit distance can scale it directly in FollowChase. The ray
    // starts at the pivot, not at the camera, so it finds the obstacle nearest the car.
    const auto hit = physics->Raycast(pivot, back, distance, lineOfSightMask);
    return hit ? hit->distance : distance;
}

// --- Driving controls -----------------------------------------------------------------------

void VehicleCamera::CarAccelForward(float amount) {
    // Like the other driving controls, this writes through carScript, so after CarViewSwitch it
    // reaches the new car from the next frame update on.
    if (VehicleControl* car = carScript.Get()) car->accelFwd = amount;
}

void VehicleCamera::CarAccelBack(float amount) {
    if (VehicleControl* car = carScript.Get()) car->accelBack = amount;
}

void VehicleCamera::CarSteer(float amount) {
    if (VehicleControl* car = carScript.Get()) car->steerAmount = amount;
}

void VehicleCamera::CarHandBrake(bool HBrakeing) {
    if (VehicleControl* car = carScript.Get()) car->brake = HBrakeing;
}

void VehicleCamera::CarShift(bool Shifting) {
    if (VehicleControl* car = carScript.Get()) car->shift = Shifting;
}

void VehicleCamera::Mode_Touch() { SetSteering(0, ControlMode::touch); }

void VehicleCamera::Mode_Accelorometer() { SetSteering(1, ControlMode::Accelrometer_); }

void VehicleCamera::SetSteering(int controlsId, ControlMode mode) {
    // Both places are written together and even without a car, because ChooseControlMode takes a 0
    // in either one as a choice of touch.
    GameManager::Instance(Context()).Controls_Id = controlsId;
    WriteKey(Context().Settings(), keys::kControlsId, controlsId);
    if (VehicleControl* car = carScript.Get()) {
        const bool onScreen = mode == ControlMode::touch;
        SetActiveIfSet(Control_R, onScreen);
        SetActiveIfSet(Control_L, onScreen);
        car->controlMode = mode;
    }
}

void VehicleCamera::Auto_Accel_ON() {
    if (VehicleControl* car = carScript.Get()) {
        car->accelFwd = 1.0f;
        car->Auto_Race = true;
    }
    GameManager::Instance(Context()).Race_status = 1;
}

void VehicleCamera::Auto_Accel_OFF() {
    if (VehicleControl* car = carScript.Get()) {
        // Without this the 1 written by Auto_Accel_ON would stay in accelFwd after automatic
        // throttle ends.
        car->accelFwd = 0.0f;
        car->Auto_Race = false;
    }
    GameManager::Instance(Context()).Race_status = 0;
}

void VehicleCamera::ShowThrottleButtons(bool automatic) {
    SetActiveIfSet(autorace_btn, !automatic);
    SetActiveIfSet(drive_paddle, !automatic);
    SetActiveIfSet(manulrace_btn, automatic);
}

void VehicleCamera::RestCar() {
    if (restTime != 0.0f) return;
    RigidBody* body = myRigidbody.Get();
    if (!body) return;
    body->AddForce({0.0f, kResetForce, 0.0f});
    // The yaw comes from the camera, not the car, so in a fixed view the car is turned to the way
    // that view is facing.
    body->MoveRotation(EulerToQuat({0.0f, QuatToEuler(GetTransform().Rotation()).y, 0.0f}));
    body->SetVelocity(glm::vec3(0.0f));
    // Armed only once a body was found, so a call without one does not start the hold-off.
    restTime = kResetHoldOff;
}

void VehicleCamera::PoliceLightSwitch() {
    const SceneObject* car = target.Get();
    PoliceLights* lights = car ? car->GetComponent<PoliceLights>() : nullptr;
    if (!lights) return;
    // The toggle belongs to the camera, so its state carries over when another car is followed. A
    // car without lights leaves it unchanged.
    PLValue = PLValue == 0 ? 1 : 0;
    lights->activeLight = PLValue == 1;
}

void VehicleCamera::CameraSwitch() {
    ++Switch;
    // With three viewpoints the sequence is 0, 1, 2, 3, 0. With none, 1 exceeds 0 and the chase
    // view stays.
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void VehicleCamera::CarViewSwitch() {
    if (Cars_.empty()) return;
    ++index;
    // The lower check catches a negative index set from outside. With one car, index goes to 1 and
    // straight back to 0.
    if (index >= static_cast<int>(Cars_.size()) || index < 0) index = 0;
    target = Cars_[static_cast<std::size_t>(index)];
}

// --- Weapon controls ------------------------------------------------------------------------

SceneObject* VehicleCamera::PlayerCar() const {
    const int carId = GameManager::Instance(Context()).Car_Id;
    // The size is cast to int so that a negative Car_Id is compared as negative rather than as a
    // large unsigned number.
    if (carId < 0 || carId >= static_cast<int>(Player_Cars.size())) return nullptr;
    return Player_Cars[static_cast<std::size_t>(carId)].Get();
}

void VehicleCamera::SendToPlayerCar(const Message<void>& message) {
    if (SceneObject* car = PlayerCar()) car->Send(message);
}

// A is deduced from both the message and the argument, so their types must match exactly: an int
// goes with a Message<int>, a bool with a Message<bool>.
template <class A>
void VehicleCamera::SendToPlayerCar(const Message<A>& message, A arg) {
    if (SceneObject* car = PlayerCar()) car->Send(message, arg);
}

void VehicleCamera::Weapon_Switch(int weapon_id) { SendToPlayerCar(kSwitchSelectiveWeapon, weapon_id); }

void VehicleCamera::Fire_Down() { SendToPlayerCar(kFireButtonDown); }

void VehicleCamera::Fire_Up() { SendToPlayerCar(kFireButtonUp); }

void VehicleCamera::Auto_Shoot() {
    SendToPlayerCar(kShootAuto);
    // Set whether or not a car received the message, so the chosen mode is recorded even without a
    // player car.
    GameManager::Instance(Context()).shoot_status = 1;
}

void VehicleCamera::Manual_Shoot() {
    SendToPlayerCar(kShootWill);
    SendToPlayerCar(kResetWeapons);
    GameManager::Instance(Context()).shoot_status = 0;
}

void VehicleCamera::ShootMode_Ai(bool _Status) { SendToPlayerCar(kAiShootMode, _Status); }

// --- Ads and audio --------------------------------------------------------------------------

void VehicleCamera::_NativeAds(int value) {
    SceneObject* adsObject = ads.Get();
    if (!adsObject) return;
    if (value == 1) adsObject->Send(kShowNativeAd);
    if (value == 0) adsObject->Send(kHideNativeAd);
}

void VehicleCamera::CollectAudioSources() {
    // The list is rebuilt on each call, which picks up sources created since the last one and
    // drops those that are gone.
    allAudioSources.clear();
    for (AudioSource* source : GetWorld().FindComponents<AudioSource>()) allAudioSources.emplace_back(source);
}

void VehicleCamera::StopAllAudio() {
    CollectAudioSources();
    for (const Ref<AudioSource>& source : allAudioSources) source->Stop();
}

// Plays each source found, including ones that were silent before StopAllAudio; which sources had
// been playing is not remembered.
void VehicleCamera::PlayAllAudio() {
    CollectAudioSources();
    for (const Ref<AudioSource>& source : allAudioSources) source->Play();
}

// --- Observing ------------------------------------------------------------------------------

void VehicleCamera::RegisterObservables() {
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    // Takes a pointer to the member and reads it at observation time, so a widget assigned after
    // registration is still the one reported. The CarUI widgets sit one level deeper, where such a
    // pointer cannot reach, and are registered one by one.
    auto text = [this, observables](std::string name, const Ref<Text> VehicleCamera::*widget) {
        observables->Register(*this, std::move(name), [this, widget] { return ObservedValue(TextOf(this->*widget)); });
    };
    text("dashboard/position", &VehicleCamera::RankText);
    text("dashboard/total", &VehicleCamera::Total_Rank);
    text("dashboard/lap", &VehicleCamera::Cur_lap);
    text("dashboard/totalLaps", &VehicleCamera::total_lap);
    observables->Register(*this, "dashboard/speed", [this] { return ObservedValue(TextOf(CarUI.speedText)); });
    observables->Register(*this, "dashboard/gear", [this] { return ObservedValue(TextOf(CarUI.GearText)); });
    observables->Register(*this, "dashboard/gearColor", [this] {
        const Text* gear = CarUI.GearText.Get();
        return ObservedValue(gear ? GearColorName(gear->color) : std::string());
    });
    observables->Register(*this, "dashboard/needle", [this] { return ObservedValue(double(thisAngle)); });
    observables->Register(*this, "camera/view", [this] { return ObservedValue(Switch); });
    observables->Register(*this, "camera/fieldOfView", [this] {
        const Camera* camera = Object().GetComponent<Camera>();
        return ObservedValue(camera ? double(camera->FieldOfView()) : 0.0);
    });
}

}  // namespace gf
