#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "core/VehicleMessages.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "vehicle/CarRecords.h"
#include "vehicle/ControlMode.h"
#include "vehicle/WheelComponent.h"

namespace gf {

class AudioSource;
class ParticleSystem;

/// Drives one car under rigid-body physics: every physics step it turns throttle, brake,
/// steering and boost into motor torque, brake torque, steer angles and tyre grip on four
/// wheel colliders, runs a manual or automatic gearbox with an engine-speed model, and runs the
/// car's light, wheel and sound feedback at fixed points of the step.
///
/// The car's object needs a RigidBody; the records (wheels, lights, sounds, particles,
/// setting) must be filled before the object first becomes active, because set-up
/// (OnCreated) creates the wheel colliders from them. `carSteer` and `brakeParticlePerfab`
/// are optional; everything else is required.
///
/// Drive step, in order (OnPhysicsStep):
///   1. speed from the body, slip2 decays; 2. centre of mass; 3–4. inputs by controlMode;
///   5. steering-wheel model; 6. automatic gearbox; 7. reverse inversion; 8. lights;
///   9. wantedRPM; 10. per wheel: engine feedback, brakes and grip, friction, boost, wheel
///   visuals, ground contact; 11. engine speed and torque; 12. per wheel: motor torque and
///   steering; 13. engine sound.
/// A run that is never drawn (nor heard: RunContext::Drawn) leaves out what only shows or
/// sounds: lights, wheel poses, dust, exhaust and every sound; what drives the car is the same.
///
/// Observables, per car object name N: "cars/N/position/x|y|z", "cars/N/speed", "cars/N/gear",
/// "cars/N/NeutralGear", "cars/N/motorRPM", "cars/N/accel", "cars/N/steer", "cars/N/brake",
/// "cars/N/boost".
class VehicleControl final : public Component {
public:
    static constexpr int kBands = 22;
    static constexpr std::array<float, kBands> kDefaultEfficiencyTable{
        0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f, 1.0f, 0.95f, 0.8f,
        0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f,  0.05f};
    /// Engine speed above which the rev limiter drops it back to kRevLimiterRpm.
    static constexpr float kMaxRpm = 5500.0f;
    static constexpr float kRevLimiterRpm = 5200.0f;
    /// Layer of the wheel colliders of cars tagged "Enemy".
    static constexpr int kEnemyWheelLayer = 15;

    ControlMode controlMode = ControlMode::simple;
    /// Cleared: zero steering and throttle every step. Cleared for good by "StopPlayerCar".
    bool activeControl = false;
    /// Automatic throttle in touch and tilt modes.
    bool Auto_Race = false;
    CarWheels carWheels;
    CarLights carLights;
    CarSounds carSounds;
    CarParticles carParticles;
    CarSetting carSetting;

    float steer = 0.0f;         ///< smoothed steering, −1 left … 1 right
    float accel = 0.0f;         ///< throttle −1 … 1; negative brakes (or drives in reverse)
    bool brake = false;         ///< handbrake
    bool shifmotor = false;     ///< boost available
    float curTorque = 100.0f;   ///< engine torque factor now: carPower, or shiftPower while boosting
    float powerShift = 100.0f;  ///< boost reserve 0 … 100
    bool shift = false;         ///< boost requested
    float speed = 0.0f;         ///< 2.7 × body speed in m/s

    std::array<float, kBands> efficiencyTable = kDefaultEfficiencyTable;
    float efficiencyTableStep = 250.0f;  ///< engine-speed width of one band

    float Pitch = 0.0f;
    float PitchDelay = 0.0f;
    float shiftTime = 0.0f;   ///< hold-off after a gear change for the engine sound mix
    float shiftDelay = 0.0f;  ///< scene time before which no gear change is accepted
    int currentGear = 0;      ///< index into gears; 0 is reverse, or neutral with NeutralGear
    bool NeutralGear = true;
    float motorRPM = 0.0f;
    bool Backward = false;

    float accelFwd = 0.0f;  ///< on-screen pedals and steering, written by the dashboard
    float accelBack = 0.0f;
    float steerAmount = 0.0f;
    float wantedRPM = 0.0f;  ///< smoothed target wheel speed for the motor cut-off
    float w_rotate = 0.0f;   ///< remembered wheel spin, held on braked wheels
    float slip = 0.0f;       ///< grip divisor: stiffness / (slip + slip2)
    float slip2 = 0.0f;      ///< raised by collisions, decays 0.1 per step

    std::array<Ref<SceneObject>, 4> Particle;  ///< wheel effect objects, made on first contact
    /// Each effect object's emitter and sound, found once when it is made.
    std::array<Ref<ParticleSystem>, 4> particleEmitters;
    std::array<Ref<AudioSource>, 4> particleSounds;
    glm::vec3 steerCurAngle{0.0f};             ///< rest local angles of the steering-wheel model
    Ref<RigidBody> myRigidbody;
    /// Front right, front left, back right, back left.
    std::array<WheelComponent, 4> wheels;

    float Ai_Steering = 0.0f;
    float Ai_accel = 0.0f;
    float Ai_Footbrake = 0.0f;
    float Ai_Handbrake = 0.0f;

    /// Set-up: gearbox state, rigid body, wheel colliders and their suspension and tyres.
    void OnCreated() override;
    void OnStart() override;
    /// The drive step.
    void OnPhysicsStep() override;
    /// Page Up / Page Down shift a manual gearbox while the car is driven.
    void OnUpdate() override;
    /// The car hit: the other car loses grip, this one loses some spin and vertical speed.
    void OnCollisionBegan(const Collision& collision) override;
    void OnCollisionContinuing(const Collision& collision) override;

    /// The AI driver's inputs, used in Ai_ mode only.
    void Move(float steering, float accelInput, float footbrake, float handbrake);
    /// One gear up (manual: reverse → neutral → 1 → …); refused before shiftDelay and at the top gear.
    void ShiftUp();
    /// One gear down (manual: … → 1 → neutral → reverse); refused before shiftDelay and in reverse.
    void ShiftDown();
    /// Zero velocity, no more driving, engine muted.
    void StopPlayerCar();
    /// Stops the idle layer and mutes every engine, gear and boost source.
    void OffSoundCar();
    static constexpr auto kMessages = MessageTable(On<&VehicleControl::StopPlayerCar>(kStopPlayerCar),
                                                   On<&VehicleControl::OffSoundCar>(kOffSoundCar));

    /// Creates the wheel collider object for a visible wheel: "<wheel name>WheelCollider",
    /// child of the car at the wheel's position with the car's rotation (layer 15 on "Enemy" cars).
    WheelComponent SetWheelComponent(SceneObject& wheel, float maxSteer, bool drive);

    bool HasDriveWheels() const { return carWheels.wheels.frontWheelDrive || carWheels.wheels.backWheelDrive; }
    static bool IsBackWheel(int index) { return index >= 2; }
    /// The ratio of the current gear.
    float GearRatio() const;

private:
    void ConfigureWheelCollider(WheelCollider& collider) const;
    void RegisterObservables();
    void TurnSteeringWheel();
    void RunAutomaticGearbox();
    void ApplyReverse();
    /// What every wheel of one drive step reads, and what the wheels add up for the engine.
    struct WheelStep {
        bool timed;  ///< the race is in the timed mode, whose grip rules differ
        bool shown;  ///< the run is drawn
        float dt;    ///< the physics step
        float rpmSum = 0.0f;
        int driveWheels = 0;
    };
    void UpdateWheel(int index, WheelStep& step);
    void BrakeAndGrip(int index, bool timed);
    void SetTyreFriction(WheelCollider& collider) const;
    float EngineTorque(float rpmSum, int driveWheels);
    void DriveAndSteer(WheelComponent& wheel, float torque) const;
    double Now() const;
};

}  // namespace gf
