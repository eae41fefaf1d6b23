#include "vehicle/DriverInputs.h"

#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

float Axis(const Input* input, const char* name) { return input ? input->GetAxis(name) : 0.0f; }

bool ShiftKeyHeld(const Input* input) {
    return input && (input->GetKey(Key::LeftShift) || input->GetKey(Key::RightShift));
}

/// The on-screen pedals: without Auto_Race the forward pedal wins when pressed; with it the
/// car always drives forward unless the back pedal is fully down.
void PedalThrottle(VehicleControl& car) {
    if (!car.Auto_Race) {
        car.accel = car.accelFwd != 0.0f ? car.accelFwd : car.accelBack;
    } else if (car.accelBack == -1.0f) {
        car.accelFwd = 0.0f;
        car.accel = -1.0f;
    } else {
        car.accelFwd = 1.0f;
        car.accel = 1.0f;
    }
}

/// The modes that read nothing unless the car has drive wheels start from no throttle,
/// no handbrake and no boost.
void ClearDrivenInputs(VehicleControl& car) {
    car.accel = 0.0f;
    car.brake = false;
    car.shift = false;
}

void ReadMode(VehicleControl& car, const Input* input) {
    const bool drives = car.HasDriveWheels();
    switch (car.controlMode) {
        case ControlMode::simple:
            ClearDrivenInputs(car);
            if (!drives) return;
            car.steer = MoveTowards(car.steer, Axis(input, "Horizontal"), 0.2f);
            car.accel = Axis(input, "Vertical");
            car.brake = input && input->GetButton("Jump");
            car.shift = ShiftKeyHeld(input);
            return;
        case ControlMode::touch:
            // brake and shift stay as the dashboard wrote them.
            PedalThrottle(car);
            car.steer = MoveTowards(car.steer, car.steerAmount, 0.07f);
            return;
        case ControlMode::Ai_:
            ClearDrivenInputs(car);
            if (!drives) return;
            car.steer = MoveTowards(car.steer, car.Ai_Steering, 0.2f);
            car.accel = car.Ai_accel;
            if (car.Ai_Handbrake > 0.0f) car.brake = true;
            if (car.Ai_Footbrake < -0.1f) car.accel = -1.0f;
            return;
        case ControlMode::Accelrometer_:
            // The on-screen handbrake and boost are overwritten: only the Shift keys boost here.
            ClearDrivenInputs(car);
            if (!drives) return;
            car.steer = MoveTowards(car.steer, input ? input->Tilt().x : 0.0f, 0.2f);
            PedalThrottle(car);
            car.shift = ShiftKeyHeld(input);
            return;
        case ControlMode::Idle:
            car.steer = 0.0f;
            car.accel = 0.0f;
            car.brake = true;
            car.shift = false;
            return;
    }
    // Any other value leaves the inputs as they were.
}

}  // namespace

void ReadDriverInputs(VehicleControl& car, const Input* input) {
    if (!car.activeControl) {
        car.steer = 0.0f;
        ClearDrivenInputs(car);
    } else {
        ReadMode(car, input);
    }
    if (!car.HasDriveWheels()) car.accel = 0.0f;
}

}  // namespace gf
