#pragma once

#include "platform/scene/Component.h"

namespace gf {

class Input;
class VehicleCamera;

/// The keyboard and a game controller, read beside the on-screen controls: on the object of
/// the VehicleCamera, it presses that camera's operations the way the HUD's buttons do, so the
/// stored steering choice (touch or tilt) and every on-screen control keep their meaning.
///
///   drive       Up / W (controller: right trigger) forward, Down / S (left trigger) brake and
///               reverse, Left / Right or A / D (left stick) steer; Space (B) handbrake;
///               either Shift (X) boost
///   fight       F or either Ctrl (A, right shoulder) fire; 1, 2, 3 choose the gun, missile, ray
///   look        V next followed car; controller Y next camera view (C on the keyboard, read
///               by the camera itself)
///
/// A value is written only when the device's own reading changes, so a finger holding an
/// on-screen pedal is not overruled while no key moves, and a key let go releases only what it
/// pressed. The keyboard axes ramp as Input's "Horizontal" and "Vertical" do.
class DesktopControls final : public Component {
public:
    void OnUpdate() override;

private:
    /// What the devices ask for this frame.
    struct Reading {
        float throttle = 0.0f;  ///< 0 … 1
        float reverse = 0.0f;   ///< -1 … 0
        float steer = 0.0f;     ///< -1 … 1
        bool handbrake = false;
        bool boost = false;
        bool fire = false;

        friend bool operator==(const Reading&, const Reading&) = default;
    };

    static Reading Read(const Input& input);
    void Drive(VehicleCamera& camera, const Reading& now);
    static void Select(VehicleCamera& camera, const Input& input);

    Reading last_;
};

}  // namespace gf
