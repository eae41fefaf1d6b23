/*
 * Turns the polled state of keys, buttons and axes into calls on the VehicleCamera of the same
 * object. Each frame Read takes a snapshot, Drive compares it with the previous one and passes on
 * just the differences, and Select handles single key presses, which need no memory.
 */
#include "vehicle/DesktopControls.h"

#include <algorithm>
#include <array>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "vehicle/VehicleCamera.h"

namespace gf {
namespace {

/// Weapon keys, weapon k on the k-th.
constexpr std::array kWeaponKeys{Key::Digit1, Key::Digit2, Key::Digit3};

bool AnyKey(const Input& input, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key key) { return input.GetKey(key); });
}

}  // namespace

DesktopControls::Reading DesktopControls::Read(const Input& input) {
    Reading reading;
    const float vertical = input.GetAxis("Vertical");
    // One signed axis is split into two pedals: −0.6 becomes throttle 0 and reverse −0.6, so the
    // two are never both non-zero.
    reading.throttle = std::max(vertical, 0.0f);
    reading.reverse = std::min(vertical, 0.0f);
    reading.steer = input.GetAxis("Horizontal");
    reading.handbrake = input.GetButton("Jump") || input.GetButton("Handbrake");
    reading.boost = AnyKey(input, {Key::LeftShift, Key::RightShift}) || input.GetButton("Boost");
    reading.fire = AnyKey(input, {Key::F, Key::LeftCtrl, Key::RightCtrl}) || input.GetButton("Fire");
    return reading;
}

void DesktopControls::OnUpdate() {
    const Input* input = GetWorld().GetService<Input>();
    VehicleCamera* camera = Object().GetComponent<VehicleCamera>();
    // last_ stays as it was on this exit, so a change made meanwhile is still sent once both are
    // found.
    if (!input || !camera) return;
    Drive(*camera, Read(*input));
    Select(*camera, *input);
}

void DesktopControls::Drive(VehicleCamera& camera, const Reading& now) {
    // Each input is compared on its own. Swinging the axis from 0.4 to −0.3 makes two calls,
    // forward 0 and then back −0.3, so the forward pedal is released too.
    if (now.throttle != last_.throttle) camera.CarAccelForward(now.throttle);
    if (now.reverse != last_.reverse) camera.CarAccelBack(now.reverse);
    if (now.steer != last_.steer) camera.CarSteer(now.steer);
    if (now.handbrake != last_.handbrake) camera.CarHandBrake(now.handbrake);
    if (now.boost != last_.boost) camera.CarShift(now.boost);
    if (now.fire != last_.fire) now.fire ? camera.Fire_Down() : camera.Fire_Up();
    last_ = now;
}

void DesktopControls::Select(VehicleCamera& camera, const Input& input) {
    for (std::size_t weapon = 0; weapon < kWeaponKeys.size(); ++weapon) {
        // Weapon numbers start from 0, so the key 2 passes 1.
        if (input.GetKeyDown(kWeaponKeys[weapon])) camera.Weapon_Switch(static_cast<int>(weapon));
    }
    if (input.GetKeyDown(Key::V)) camera.CarViewSwitch();
    if (input.GetButtonDown("Camera")) camera.CameraSwitch();
}

}  // namespace gf
