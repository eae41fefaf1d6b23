/*
 * Simulates a four-wheeled car: driver input becomes gear, engine torque, brake, grip and steering
 * on four wheel colliders. OnCreated builds a collider for each visible wheel, or disables the
 * component when a part is missing, and the physics step relies on that. Each step measures speed,
 * reads the inputs, settles gear and direction, then visits the wheels twice: first to brake, set
 * grip and sum the drive wheels' revolutions, then to apply the torque derived from that sum. The
 * grip values slip and slip2, the target wantedRPM and the stored rotation w_rotate belong to the
 * car, so the wheels influence one another through them.
 */
#include "vehicle/VehicleControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/observe/Observables.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Collision.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "vehicle/Boost.h"
#include "vehicle/CarLightsStage.h"
#include "vehicle/DriverInputs.h"
#include "vehicle/EngineModel.h"
#include "vehicle/EngineSound.h"
#include "vehicle/WheelGroundEffects.h"
#include "vehicle/WheelVisuals.h"

namespace gf {
namespace {

/// Force along world down that an airborne wheel adds to the body, each step.
constexpr float kAirborneDownForce = 5000.0f;
/// Keeps the tyre stiffness finite before the first grip update has moved `slip` off 0.
constexpr float kMinGripDivisor = 1e-4f;

void PlaySound(const Ref<AudioSource>& ref) {
    if (AudioSource* source = ref.Get()) source->Play();
}

void MuteSound(const Ref<AudioSource>& ref) {
    if (AudioSource* source = ref.Get()) source->SetMute(true);
}

/// The car on the root of the object hit, if it is one.
VehicleControl* OtherCar(const Collision& collision) {
    if (!collision.object) return nullptr;
    // Goes to the root so that touching a child object, such as a wheel, still counts as touching
    // the car. The root alone is checked, so a car parented under another object is not found.
    return collision.object->GetTransform().Root().Object().GetComponent<VehicleControl>();
}

}  // namespace

// --- Set-up ---------------------------------------------------------------------------

void VehicleControl::OnCreated() {
    // The automatic gearbox never enters or leaves neutral, so a flag left set here would keep the
    // motor torque at 0 for good.
    if (carSetting.automaticGear) NeutralGear = false;
    myRigidbody = Object().GetComponent<RigidBody>();
    const ConnectWheel& connect = carWheels.wheels;
    // This order fixes the wheel indices used everywhere else: 0 and 1 are front right and left, 2
    // and 3 back right and left.
    const Ref<SceneObject> visible[4] = {connect.frontRight, connect.frontLeft, connect.backRight, connect.backLeft};
    if (!myRigidbody || std::any_of(std::begin(visible), std::end(visible), [](const auto& w) { return !w; })) {
        LogWarning("car '" + Object().Name() + "': no rigid body or a visible wheel missing; the car stays parked");
        // The physics step dereferences the body and the four colliders without checks, so it must
        // not run on a car that is incomplete.
        SetEnabled(false);
        return;
    }
    const float maxSteer = carSetting.maxSteerAngle;
    wheels[0] = SetWheelComponent(*visible[0], maxSteer, connect.frontWheelDrive);
    wheels[1] = SetWheelComponent(*visible[1], maxSteer, connect.frontWheelDrive);
    // A steering limit of 0 makes the back wheels' target angle 0 whatever the steer input.
    wheels[2] = SetWheelComponent(*visible[2], 0.0f, connect.backWheelDrive);
    wheels[3] = SetWheelComponent(*visible[3], 0.0f, connect.backWheelDrive);
    if (SceneObject* steeringWheel = carSetting.carSteer.Get()) {
        // The rest pose, from which TurnSteeringWheel works out each new angle.
        steerCurAngle = steeringWheel->GetTransform().LocalEulerAngles();
    }
    for (WheelComponent& wheel : wheels) ConfigureWheelCollider(*wheel.collider);
}

void VehicleControl::OnStart() { RegisterObservables(); }

WheelComponent VehicleControl::SetWheelComponent(SceneObject& wheel, float maxSteer, bool drive) {
    SceneObject& object = GetWorld().CreateObject(wheel.Name() + "WheelCollider");
    if (Object().CompareTag("Enemy")) object.SetLayer(kEnemyWheelLayer);
    Transform& transform = object.GetTransform();
    // Parented before the local position is read, so pos_y and startPos hold the wheel's rest
    // place in the car's space and not in the world's.
    transform.SetParent(&GetTransform());
    transform.SetPosition(wheel.GetTransform().Position());
    // Takes the car's orientation rather than the visible wheel's, so a wheel model that is turned
    // in its own file does not tilt the collider.
    transform.SetEulerAngles(GetTransform().EulerAngles());

    WheelComponent result;
    result.wheel = wheel;
    result.collider = object.AddComponent<WheelCollider>();
    result.drive = drive;
    result.maxSteer = maxSteer;
    result.pos_y = transform.LocalPosition().y;
    result.startPos = transform.LocalPosition();
    return result;
}

void VehicleControl::ConfigureWheelCollider(WheelCollider& collider) const {
    const WheelSetting& setting = carWheels.setting;
    collider.suspensionDistance = setting.Distance;
    collider.suspensionSpring.spring = carSetting.springs;
    collider.suspensionSpring.damper = carSetting.dampers;
    collider.radius = setting.Radius;
    collider.mass = setting.Weight;
    // SetTyreFriction writes the forward values again in every step, so a change made here alone
    // lasts until the first one. The sideways asymptote is set here only.
    WheelFrictionCurve& forward = collider.forwardFriction;
    forward.asymptoteValue = 5000.0f;
    forward.extremumSlip = 2.0f;
    forward.asymptoteSlip = 20.0f;
    forward.stiffness = carSetting.stiffness;
    WheelFrictionCurve& sideways = collider.sidewaysFriction;
    sideways.asymptoteValue = 7500.0f;
    sideways.asymptoteSlip = 2.0f;
    sideways.stiffness = carSetting.stiffness;
}

void VehicleControl::RegisterObservables() {
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    // The name is read once, at start, so renaming the object later does not move its values to
    // another path.
    const std::string prefix = "cars/" + Object().Name() + "/";
    auto add = [&](const char* name, auto read) {
        // `read` is captured by copy because the registered function outlives this call; it
        // fetches the current value each time it is asked.
        observables->Register(*this, prefix + name, [this, read] { return ObservedValue(read(*this)); });
    };
    add("position/x", [](const VehicleControl& car) { return double(car.GetTransform().Position().x); });
    add("position/y", [](const VehicleControl& car) { return double(car.GetTransform().Position().y); });
    add("position/z", [](const VehicleControl& car) { return double(car.GetTransform().Position().z); });
    add("speed", [](const VehicleControl& car) { return double(car.speed); });
    add("gear", [](const VehicleControl& car) { return car.currentGear; });
    add("NeutralGear", [](const VehicleControl& car) { return car.NeutralGear; });
    add("motorRPM", [](const VehicleControl& car) { return double(car.motorRPM); });
    add("accel", [](const VehicleControl& car) { return double(car.accel); });
    add("steer", [](const VehicleControl& car) { return double(car.steer); });
    add("brake", [](const VehicleControl& car) { return car.brake; });
    add("boost", [](const VehicleControl& car) { return double(car.powerShift); });
}

// --- Gears ----------------------------------------------------------------------------

double VehicleControl::Now() const { return GetWorld().GetTime().TimeSinceSceneLoad(); }

// An empty list has to be caught first, since the clamp needs a valid last index; the ratio 0 then
// yields no torque. With six gears, a currentGear of 9 uses entry 5.
float VehicleControl::GearRatio() const {
    const auto& gears = carSetting.gears;
    if (gears.empty()) return 0.0f;
    return gears[static_cast<std::size_t>(std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
}

// In a manual box, neutral is a flag on top of gear 0, so leaving reverse takes two calls: the
// first sets the flag, the second selects gear 1. A refused shift returns before the sound and
// leaves the delay alone.
void VehicleControl::ShiftUp() {
    const double now = Now();
    if (now < shiftDelay) return;
    if (currentGear >= static_cast<int>(carSetting.gears.size()) - 1) return;
    PlaySound(carSounds.switchGear);
    if (!carSetting.automaticGear && currentGear == 0) {
        // Out of reverse through neutral.
        if (NeutralGear) {
            currentGear = 1;
            NeutralGear = false;
        } else {
            NeutralGear = true;
        }
    } else {
        currentGear += 1;
    }
    // Both directions share this moment, so an upshift at 12.0 blocks any shift until 13.0, while
    // a downshift at 12.0 blocks only until about 12.1.
    shiftDelay = static_cast<float>(now + 1.0);
    shiftTime = 1.5f;
}

void VehicleControl::ShiftDown() {
    const double now = Now();
    if (now < shiftDelay) return;
    // Gear 0 with the neutral flag may still go down, into reverse; gear 0 without it is already
    // the lowest. A manual box thus runs 2, 1, neutral, reverse, while an automatic one goes from
    // 1 straight to reverse.
    if (currentGear <= 0 && !NeutralGear) return;
    PlaySound(carSounds.switchGear);
    if (carSetting.automaticGear) {
        currentGear -= 1;
    } else if (currentGear == 0) {
        NeutralGear = false;  // neutral → reverse
    } else if (currentGear >= 2) {
        currentGear -= 1;
    } else if (!NeutralGear) {
        currentGear = 0;  // 1 → neutral
        NeutralGear = true;
    }
    shiftTime = 2.0f;
    shiftDelay = static_cast<float>(now + 0.1);
}

// Key presses are read per frame because a physics step may run several times in a frame or not at
// all, which would repeat or lose a press.
void VehicleControl::OnUpdate() {
    if (carSetting.automaticGear || !activeControl) return;
    const Input* input = GetWorld().GetService<Input>();
    if (!input) return;
    if (input->GetKeyDown(Key::PageUp)) ShiftUp();
    if (input->GetKeyDown(Key::PageDown)) ShiftDown();
}

// The first two cases change between first gear and reverse below speed 5, when the driver pushes
// the other way. They also claim their situation at higher speed, where nothing shifts: pulling
// back in first at speed 8 brakes until the speed drops below 5.
void VehicleControl::RunAutomaticGearbox() {
    if (currentGear == 1 && accel < 0.0f) {
        if (speed < 5.0f) ShiftDown();
    } else if (currentGear == 0 && accel > 0.0f) {
        if (speed < 5.0f) ShiftUp();
    } else if (motorRPM > carSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
        ShiftUp();
    } else if (motorRPM < carSetting.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

// --- Drive step -----------------------------------------------------------------------

void VehicleControl::OnPhysicsStep() {
    RigidBody& body = *myRigidbody;
    // Taken from a vector's length, so it is never negative and does not tell direction: a
    // velocity of 10 gives 27 forward or backward.
    speed = 2.7f * glm::length(body.Velocity());
    // Grip lost in a collision returns by 0.1 a step, so a full 10 takes about 100 steps to fade.
    slip2 = MoveTowards(slip2, 0.0f, 0.1f);
    body.SetCenterOfMass(carSetting.shiftCentre);

    ReadDriverInputs(*this, GetWorld().GetService<Input>());
    TurnSteeringWheel();
    // Must precede ApplyReverse, which may flip the sign of accel: flipped, a driver pulling back
    // in reverse would look like one asking for first gear.
    if (carSetting.automaticGear) RunAutomaticGearbox();
    ApplyReverse();
    const bool shown = Context().Drawn();
    if (shown) UpdateCarLights(*this);

    // Moves a tenth of the way to the throttle's target each step: at full throttle from 0 it
    // reaches 0.1, 0.19, then 0.271 of kMaxRpm. It runs before the wheels because braking there
    // sets it back to 0.
    wantedRPM = 0.1f * (kMaxRpm * accel) + 0.9f * wantedRPM;
    WheelStep step{GameManager::Instance(Context()).Game_Mode == game_modes::kTimed, shown,
                   GetWorld().GetTime().FixedDeltaTime()};
    for (int i = 0; i < 4; ++i) UpdateWheel(i, step);

    // The torque needs the sum over all drive wheels, so it can be applied only in a second pass.
    const float torque = EngineTorque(step.rpmSum, step.driveWheels);
    for (WheelComponent& wheel : wheels) DriveAndSteer(wheel, torque);
    if (shown) UpdateEngineSound(*this);
}

void VehicleControl::TurnSteeringWheel() {
    if (SceneObject* steeringWheel = carSetting.carSteer.Get()) {
        // Computed from the rest pose and not from the present angle, so the turn does not add up
        // over the steps. A steer of 0.5 gives 60 degrees.
        steeringWheel->GetTransform().SetLocalEulerAngles(
            {steerCurAngle.x, steerCurAngle.y, steerCurAngle.z - 120.0f * steer});
    }
}

void VehicleControl::ApplyReverse() {
    // Backward stays set while the car remains in gear 0, so a car that enters reverse while still
    // rolling forward has to slow below 1 before its input is flipped.
    if (speed < 1.0f) Backward = true;
    if (currentGear == 0 && Backward) {
        // Pulling back drives backward; pushing forward brakes.
        const float reverseRatio = carSetting.gears.empty() ? 0.0f : carSetting.gears[0];
        // Reverse needs a negative first ratio: -10 gives a limit of 100, while a ratio of 0 or
        // more never flips the input. Below the limit a pull of -1 becomes 1, and the negative
        // ratio turns that into backward torque. At the limit the pull stays negative and brakes.
        if (speed < -10.0f * reverseRatio) accel = -accel;
    } else {
        Backward = false;
    }
}

void VehicleControl::UpdateWheel(int index, WheelStep& step) {
    WheelComponent& wheel = wheels[index];
    WheelCollider& collider = *wheel.collider;
    if (wheel.drive) {
        // In neutral, or braking in the lowest gears, the throttle stands in for the wheel speed,
        // so the engine can rev while the wheels are held.
        if (NeutralGear) {
            step.rpmSum += carSetting.idleRPM * accel;
        } else if (brake && currentGear <= 1) {
            step.rpmSum += accel * carSetting.idleRPM;
        } else {
            step.rpmSum += collider.Rpm();
        }
        ++step.driveWheels;
    }
    // Runs before SetTyreFriction so that the stiffness uses the slip this wheel has just updated.
    BrakeAndGrip(index, step.timed);
    SetTyreFriction(collider);
    // Called once per wheel, so four times a step with the full step time; moving it out of the
    // loop would change how often it acts.
    ApplyBoost(*this, step.dt);
    UpdateWheelVisuals(wheel, step.dt, step.shown);

    const bool grounded = collider.IsGrounded();
    if (step.shown) {
        WheelHit hit;
        UpdateWheelGroundEffects(*this, index, collider.GetGroundHit(hit) ? &hit : nullptr);
    } else if (grounded) {
        MakeWheelEffectObject(*this, index);  // no hit to read for what is not shown
    }
    // Each wheel off the ground adds its own share, so a car with all four in the air is pushed
    // down by 20000.
    if (!grounded) myRigidbody->AddForce({0.0f, -kAirborneDownForce, 0.0f}, ForceMode::Force);
}

void VehicleControl::BrakeAndGrip(int index, bool timed) {
    WheelComponent& wheel = wheels[index];
    WheelCollider& collider = *wheel.collider;
    // With the handbrake alone, a front wheel leaves at the check below and keeps the brake torque
    // it had. The slip changes here then happen twice a step, for the back wheels, against four
    // times with the foot brake.
    if (brake || accel < 0.0f) {
        // The foot brake holds every wheel, the handbrake alone only the back ones.
        if (!(accel < 0.0f || IsBackWheel(index))) return;
        if (brake && accel > 0.0f) {
            // Throttle against the handbrake drives slip toward 5, and since stiffness is divided
            // by slip, the tyres gradually let go.
            slip = Lerp(slip, 5.0f, accel * 0.01f);
        } else {
            slip = Lerp(slip, 1.0f, speed > 1.0f ? 0.002f : 0.02f);
        }
        // With the target at 0, DriveAndSteer cuts the motor of any turning wheel, and the
        // throttle has to build up again after braking.
        wantedRPM = 0.0f;
        collider.brakeTorque = carSetting.brakePower;
        // Puts the wheel back to the last rotation stored while driving, so a braked wheel does
        // not keep turning from its own value.
        wheel.rotation = w_rotate;
        return;
    }
    // Also releases the brakePower left from an earlier step. Without throttle, or in neutral, a
    // drag of 1000 slows the car down.
    collider.brakeTorque = (accel == 0.0f || NeutralGear) ? 1000.0f : 0.0f;
    if (timed) {
        if (speed <= 0.0f) {
            slip = Lerp(slip, 0.01f, 0.02f);
        } else if (speed <= 100.0f) {
            slip = Lerp(slip, 1.5f, 0.02f);
        } else {
            // Above 100, steering loosens the grip: a steer of -0.5 aims for 1.5. As slip is
            // shared, four wheels at 0.02 close about 8 percent of the gap per step.
            slip = Lerp(slip, std::fabs(steer) + 1.0f, 0.02f);
        }
    } else {
        if (speed <= 0.0f) {
            slip = Lerp(slip, 0.01f, 0.02f);
        } else {
            // At 0.08 for each of four wheels, about 28 percent of the gap closes per step, so
            // grip follows a change of speed faster than in timed mode.
            slip = Lerp(slip, speed < 60.0f ? 1.7f : 0.5f, 0.08f);
        }
        w_rotate = wheel.rotation;
    }
}

void VehicleControl::SetTyreFriction(WheelCollider& collider) const {
    // More slip means less grip: a stiffness setting of 2 with slip 1.7 gives about 1.18, and a
    // collision's slip2 of 5 lowers it to about 0.30.
    const float stiffness = carSetting.stiffness / std::max(slip + slip2, kMinGripDivisor);
    WheelFrictionCurve& forward = collider.forwardFriction;
    forward.asymptoteValue = 5000.0f;
    forward.extremumSlip = 2.0f;
    forward.asymptoteSlip = 20.0f;
    forward.stiffness = stiffness;
    collider.sidewaysFriction.stiffness = stiffness;
    collider.sidewaysFriction.extremumSlip = std::fabs(steer) + 0.1f;
}

float VehicleControl::EngineTorque(float rpmSum, int driveWheels) {
    const float ratio = GearRatio();
    // Updated before the efficiency lookup, so the torque matches the new engine speed. The
    // automatic gearbox ran earlier in the step and used the previous value.
    motorRPM = NextMotorRpm(motorRPM, DriveWheelRpm(rpmSum, driveWheels), ratio, kMaxRpm, kRevLimiterRpm);
    const int band = EfficiencyBand(motorRPM, efficiencyTableStep, kBands);
    return curTorque * ratio * efficiencyTable[static_cast<std::size_t>(band)];
}

void VehicleControl::DriveAndSteer(WheelComponent& wheel, float torque) const {
    WheelCollider& collider = *wheel.collider;
    if (wheel.drive) {
        const bool underLimit = (speed < carSetting.LimitForwardSpeed && currentGear > 0) ||
                                (speed < carSetting.LimitBackwardSpeed && currentGear == 0);
        // Absolute values let the same test hold in reverse. A wheel already turning faster than
        // the throttle asks for gets no motor torque.
        if (std::fabs(collider.Rpm()) > std::fabs(wantedRPM) || brake || accel == 0.0f || NeutralGear) {
            collider.motorTorque = 0.0f;
        } else if (underLimit) {
            // Accumulates toward ten times the torque while the throttle is held.
            collider.motorTorque = torque + 0.9f * collider.motorTorque;
        } else {
            collider.motorTorque = 0.0f;
            // Past the speed limit the car is held back as well as cut off; BrakeAndGrip sets this
            // torque anew in the next step unless a front wheel skips it under the handbrake.
            collider.brakeTorque = 2000.0f;
        }
    }
    const float target = steer * wheel.maxSteer;
    if (brake || slip2 > 2.0f) {
        collider.steerAngle = Lerp(collider.steerAngle, target, 0.02f);
    } else {
        // The angle shrinks with speed: with maxSteerAngle 40 a full turn gives 40 degrees up to
        // speed 40 and 20 degrees at 80. The setting is both divisor and upper bound, so it must
        // be at least 1.
        collider.steerAngle = target / Clamp(speed / carSetting.maxSteerAngle, 1.0f, carSetting.maxSteerAngle);
    }
}

// --- Collisions, AI inputs and messages -----------------------------------------------

void VehicleControl::OnCollisionBegan(const Collision& collision) {
    VehicleControl* other = OtherCar(collision);
    if (!other) return;
    // The grip is taken from the other car, not from this one. An impact speed of 4 gives 4, one
    // of 30 is capped at 10.
    other->slip2 = Clamp(glm::length(collision.relativeVelocity), 0.0f, 10.0f);
    RigidBody& body = *myRigidbody;
    const glm::vec3 spin = body.AngularVelocity();
    // Halves the spin and reverses it around x and z, which works against tipping over; the
    // velocity change below halves the vertical part so that cars do not launch each other.
    body.SetAngularVelocity({-0.5f * spin.x, 0.5f * spin.y, -0.5f * spin.z});
    const glm::vec3 velocity = body.Velocity();
    body.SetVelocity({velocity.x, 0.5f * velocity.y, velocity.z});
}

void VehicleControl::OnCollisionContinuing(const Collision& collision) {
    // Overwrites the impact value on each contact callback, so grip stays reduced while the cars
    // touch and takes about 50 steps to return afterwards.
    if (VehicleControl* other = OtherCar(collision)) other->slip2 = 5.0f;
}

// Only stores the values, unclamped; no wheel is changed until the physics step runs.
void VehicleControl::Move(float steering, float accelInput, float footbrake, float handbrake) {
    Ai_Steering = steering;
    Ai_accel = accelInput;
    Ai_Footbrake = footbrake;
    Ai_Handbrake = handbrake;
}

void VehicleControl::StopPlayerCar() {
    // The velocity is cleared once, not held at 0: physics steps go on afterwards. Clearing
    // activeControl makes OnUpdate ignore the gear keys.
    if (RigidBody* body = myRigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    activeControl = false;
    OffSoundCar();
}

void VehicleControl::OffSoundCar() {
    // The idle sound is stopped as well as muted. The others are just muted, so a later gear
    // change still plays its sound, but silently.
    if (AudioSource* idle = carSounds.IdleEngine.Get()) idle->Stop();
    MuteSound(carSounds.IdleEngine);
    MuteSound(carSounds.HighEngine);
    MuteSound(carSounds.LowEngine);
    MuteSound(carSounds.switchGear);
    MuteSound(carSounds.nitro);
}

}  // namespace gf
