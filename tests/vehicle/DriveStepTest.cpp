// The drive step's rules: inputs by control mode, the engine model, boost, collisions, the
// stop message, airborne wheels and the observables.
#include "CarFixture.h"

#include "platform/observe/Observables.h"
#include "platform/scene/Collision.h"
#include "vehicle/Boost.h"
#include "vehicle/DriverInputs.h"
#include "vehicle/EngineModel.h"

namespace gf::test {
namespace {

class DriveStepTest : public CarFixture {};

TEST_F(DriveStepTest, TouchPedalsWithAndWithoutAutoRace) {
    VehicleControl& car = SpawnCar();
    // The mode is changed after settling and ReadDriverInputs is called directly, so no physics
    // step comes between setting a pedal and checking the result.
    car.controlMode = ControlMode::touch;
    struct Case {
        bool autoRace;
        float accelFwd, accelBack;
        float accel, accelFwdAfter;
    };
    const Case cases[] = {
        {true, 0.0f, 0.0f, 1.0f, 1.0f},  // auto: forward unless the back pedal is fully down
        {true, 0.0f, -0.99f, 1.0f, 1.0f},
        {true, 1.0f, -1.0f, -1.0f, 0.0f},  // back pedal exactly -1 wins and clears forward
        {false, 0.4f, -1.0f, 0.4f, 0.4f},  // forward pedal wins when pressed
        {false, 0.0f, -0.7f, -0.7f, 0.0f},
    };
    for (const Case& c : cases) {
        // The inputs are set again for each row because a call can overwrite accelFwd: in the
        // second row it goes in as 0 and comes out as 1, in the third it goes from 1 to 0.
        car.Auto_Race = c.autoRace;
        car.accelFwd = c.accelFwd;
        car.accelBack = c.accelBack;
        ReadDriverInputs(car, &input());
        EXPECT_FLOAT_EQ(car.accel, c.accel) << c.autoRace << " " << c.accelFwd << " " << c.accelBack;
        EXPECT_FLOAT_EQ(car.accelFwd, c.accelFwdAfter);
    }
}

TEST_F(DriveStepTest, TouchKeepsTheDashboardHandbrakeButTiltModeIgnoresIt) {
    VehicleControl& car = SpawnCar();
    car.controlMode = ControlMode::touch;
    car.brake = true;
    car.shift = true;
    ReadDriverInputs(car, &input());
    EXPECT_TRUE(car.brake);
    EXPECT_TRUE(car.shift);

    // Both flags are still true from the touch part, so it is the tilt mode's read that clears
    // them.
    car.controlMode = ControlMode::Accelrometer_;
    ReadDriverInputs(car, &input());
    EXPECT_FALSE(car.brake) << "the on-screen handbrake has no effect with tilt";
    EXPECT_FALSE(car.shift) << "nor the on-screen boost";

    input().Queue(InputEvent::KeyDown(Key::RightShift));
    input().Queue(InputEvent::Tilt({1.0f, 0.0f, -1.0f}));
    // Queued events reach the input state when a frame runs, so the key and the tilt need this
    // step before they can be read.
    Step();
    // The frame above may already have steered the car. Starting again from 0 makes the next value
    // the effect of a single read.
    car.steer = 0.0f;
    ReadDriverInputs(car, &input());
    EXPECT_TRUE(car.shift) << "the Shift keys still boost";
    EXPECT_FLOAT_EQ(car.steer, 0.2f) << "tilt steers at 0.2 a step";
}

TEST_F(DriveStepTest, TouchSteeringMovesSevenHundredthsAStepTowardTheButton) {
    VehicleControl& car = SpawnCar();
    car.controlMode = ControlMode::touch;
    car.steer = 0.0f;
    car.steerAmount = 1.0f;
    struct Case {
        int steps;
        float steer;
    };
    int taken = 0;
    // The step counts are totals, not increments. Fourteen steps of 0.07 give 0.98, and the
    // fifteenth would give 1.05 but stops at 1.
    for (const Case& c : {Case{1, 0.07f}, Case{5, 0.35f}, Case{14, 0.98f}, Case{15, 1.0f}, Case{20, 1.0f}}) {
        // The counter carries over between cases, so the case for 5 steps makes only four further
        // calls.
        for (; taken < c.steps; ++taken) ReadDriverInputs(car, &input());
        EXPECT_NEAR(car.steer, c.steer, 1e-5f) << "after " << c.steps << " steps";
    }
    car.steerAmount = 0.0f;  // the button let go: back to straight at the same rate
    ReadDriverInputs(car, &input());
    EXPECT_NEAR(car.steer, 0.93f, 1e-5f);
}

TEST_F(DriveStepTest, InactiveIdleAndAxlelessCars) {
    VehicleControl& car = SpawnCar();
    // A full throttle request is left pending, to show that Idle ignores it and holds the brake.
    car.Move(0.8f, 1.0f, 0.0f, 1.0f);
    car.controlMode = ControlMode::Idle;
    ReadDriverInputs(car, &input());
    EXPECT_TRUE(car.brake);
    EXPECT_EQ(car.accel, 0.0f);

    car.controlMode = ControlMode::Ai_;
    // With both axles undriven the read must also clear the brake that Idle has just set, even
    // though the pending request has its last value at 1.
    car.carWheels.wheels.frontWheelDrive = car.carWheels.wheels.backWheelDrive = false;
    ReadDriverInputs(car, &input());
    EXPECT_EQ(car.accel, 0.0f);
    EXPECT_FALSE(car.brake) << "without drive wheels the AI inputs are not read";

    car.carWheels.wheels.frontWheelDrive = true;
    // Throttle and foot brake are given together. The foot brake wins, and its -0.5 becomes a full
    // -1 instead of being passed on in proportion.
    car.Move(0.8f, 0.5f, -0.5f, 0.0f);
    ReadDriverInputs(car, &input());
    EXPECT_EQ(car.accel, -1.0f) << "an AI foot brake below -0.1 is full reverse throttle";
    // Switching control off zeroes both values although the last Move request, with steering at
    // 0.8, still stands.
    car.activeControl = false;
    ReadDriverInputs(car, &input());
    EXPECT_EQ(car.accel, 0.0f);
    EXPECT_EQ(car.steer, 0.0f);
}

TEST(EngineModelTest, RevLimiterDropsBackAndBandsStopAtTheLast) {
    // The expected values fit a blend of 95% old engine speed and 5% wheel speed times gear ratio:
    // 950 + 0.05 × 900 = 995. The next line gives 5225 + 0.05 × 10000 = 5725, so the ratio's
    // negative sign is dropped.
    EXPECT_FLOAT_EQ(NextMotorRpm(1000.0f, 100.0f, 9.0f, 5500.0f, 5200.0f), 995.0f);
    EXPECT_FLOAT_EQ(NextMotorRpm(5500.0f, 1000.0f, -10.0f, 5500.0f, 5200.0f), 5200.0f) << "5725 is above 5500";
    // A result of 5225 is above the fallback speed but below the limit, so it stays as it is; the
    // limiter is not a clamp to 5200.
    EXPECT_FLOAT_EQ(NextMotorRpm(5500.0f, 0.0f, 9.0f, 5500.0f, 5200.0f), 5225.0f);
    EXPECT_FLOAT_EQ(DriveWheelRpm(400.0f, 4), 100.0f);
    EXPECT_FLOAT_EQ(DriveWheelRpm(400.0f, 1), 400.0f);

    struct Band {
        float rpm, width;
        int band;
    };
    // The band is the engine speed divided by the width, rounded down and kept from 0 to 21: 5249
    // / 250 = 20.996 gives 20. The 1e30 row needs the clamp before any conversion to int, which
    // could not hold the quotient, and a width of 0 must give band 0 instead of a division.
    const Band bands[] = {{0.0f, 250.0f, 0},
                          {249.9f, 250.0f, 0},
                          {5249.0f, 250.0f, 20},
                          {5500.0f, 250.0f, 21},
                          {5000.0f, 100.0f, 21} /* band 50 */,
                          {-30.0f, 250.0f, 0},
                          {1e30f, 250.0f, 21},
                          {1000.0f, 0.0f, 0}};
    for (const Band& b : bands) EXPECT_EQ(EfficiencyBand(b.rpm, b.width, 22), b.band) << b.rpm << " / " << b.width;
}

TEST_F(DriveStepTest, EngineAboveTheLimitReadsTheLimiterSpeed) {
    VehicleControl& car = SpawnCar();
    // With the blend from the engine model test, one step could lower 6000 no further than 5700,
    // still above a limit of 5500, so the limiter must act at once.
    car.motorRPM = 6000.0f;
    Step();
    EXPECT_FLOAT_EQ(car.motorRPM, VehicleControl::kRevLimiterRpm);
}

/// Runs the boost rule as the drive step does, four times per step.
void BoostSteps(VehicleControl& car, int steps) {
    // Each of the four calls gets the full step time, not a quarter of it. The durations and
    // reserve values in the tests below depend on this.
    for (int i = 0; i < steps * 4; ++i) ApplyBoost(car, static_cast<float>(Time::kFixedStep));
}

/// Boost steps until `done` holds (at most 1000); returns how many ran.
template <class Done>
int StepsUntil(VehicleControl& car, Done done) {
    // The condition is tested before the first step, so the result is 0 if it already holds. The
    // cap turns a condition that never comes true into a failed time check instead of a hang.
    int steps = 0;
    while (!done(car) && steps < 1000) {
        BoostSteps(car, 1);
        ++steps;
    }
    return steps;
}

TEST_F(DriveStepTest, BoostLastsTwoAndAHalfSecondsAndRefillsInFive) {
    VehicleControl& car = SpawnCar();
    car.SetEnabled(false);  // the rule alone, on fixed inputs
    ASSERT_TRUE(car.shifmotor) << "armed by the settling steps";
    car.shift = true;
    car.currentGear = 3;
    car.speed = 120.0f;
    BoostSteps(car, 1);
    // The torque jumps to the boost value within the first step, without a ramp.
    EXPECT_FLOAT_EQ(car.curTorque, car.carSetting.shiftPower);
    EXPECT_TRUE(car.carSounds.nitro->IsPlaying());
    EXPECT_GT(car.carParticles.shiftParticle1->emission.rateOverTime, 0.0f);
    // The reserve reaches 0 inside a step; the next call disarms the boost.
    const int drain = 1 + StepsUntil(car, [](const VehicleControl& c) { return !c.shifmotor; });
    // The 1 in the count stands for the boost step already run before the sound and exhaust
    // checks.
    EXPECT_NEAR(drain * Time::kFixedStep, 2.5, Time::kFixedStep + 1e-9);
    EXPECT_FLOAT_EQ(car.curTorque, car.carSetting.carPower);

    // Still asking: the empty reserve refills and re-arms above 20 after about 1 s.
    const int rearm = StepsUntil(car, [](const VehicleControl& c) { return c.shifmotor; });
    // Getting back to 20 in about 1 s matches the full refill of 100 in 5 s, a rate of 20 per
    // second.
    EXPECT_NEAR(rearm * Time::kFixedStep, 1.0, 2.0 * Time::kFixedStep + 1e-9);
    // Speed and gear still allow a boost, so the request has to end here or the re-armed boost
    // would drain the reserve again.
    car.shift = false;
    const int refill = rearm + StepsUntil(car, [](const VehicleControl& c) { return c.powerShift == 100.0f; });
    // The refill is timed from empty, which is why the steps up to re-arming are added in.
    EXPECT_NEAR(refill * Time::kFixedStep, 5.0, 2.0 * Time::kFixedStep + 1e-9);
}

// An undrawn run is neither seen nor heard: the same reserve and torque, no nitro or exhaust.
TEST_F(DriveStepTest, AnUndrawnRunBoostsAlikeWithoutSoundOrExhaust) {
    VehicleControl& car = SpawnCar();
    car.SetEnabled(false);
    // Everything the boost rule reads is reset on each call, so the drawn flag is the one
    // difference between the two runs.
    auto boostOnce = [&](bool drawn) {
        world.Context().SetDrawn(drawn);
        car.powerShift = 100.0f;
        car.shifmotor = true;
        car.shift = true;
        car.currentGear = 3;
        car.speed = 120.0f;
        std::vector<float> reserve;
        // 200 steps outlast the drain, so the comparison covers the boost, the cut-off at empty
        // and part of the refill.
        for (int i = 0; i < 200; ++i) {
            BoostSteps(car, 1);
            reserve.push_back(car.powerShift);
            reserve.push_back(car.curTorque);
        }
        return reserve;
    };
    const std::vector<float> drawn = boostOnce(true);
    // The drawn run may leave the sound playing and the exhaust on. Both are cleared so that
    // anything found afterwards comes from the undrawn run.
    car.carSounds.nitro->Stop();
    car.carParticles.shiftParticle1->emission.rateOverTime = 0.0f;
    const std::vector<float> undrawn = boostOnce(false);
    world.Context().SetDrawn(true);
    // The values must match exactly, since being drawn may not influence the driving at all.
    EXPECT_EQ(undrawn, drawn);
    EXPECT_FALSE(car.carSounds.nitro->IsPlaying());
    EXPECT_EQ(car.carParticles.shiftParticle1->emission.rateOverTime, 0.0f);
}

TEST_F(DriveStepTest, BoostDoesNotDrainWhileSteeringOrSlowOrInLowGear) {
    VehicleControl& car = SpawnCar();
    car.SetEnabled(false);
    struct Case {
        float steer, speed;
        int gear;
    };
    // Each row breaks one condition: steering right, steering left, too little speed or too low a
    // gear. The other values would allow the boost.
    const Case cases[] = {{0.2f, 120.0f, 3}, {-0.5f, 120.0f, 3}, {0.0f, 50.0f, 3}, {0.0f, 120.0f, 1}};
    for (const Case& c : cases) {
        car.shift = true;
        car.shifmotor = true;
        car.powerShift = 50.0f;
        car.steer = c.steer;
        car.speed = c.speed;
        car.currentGear = c.gear;
        BoostSteps(car, 50);
        // The reserve does not merely hold but refills, by 0.4 a step: 50 + 50 × 0.4 = 70.
        EXPECT_NEAR(car.powerShift, 70.0f, 1e-3f) << "steer " << c.steer << " speed " << c.speed << " gear " << c.gear;
        EXPECT_FLOAT_EQ(car.curTorque, car.carSetting.carPower);
    }
}

TEST_F(DriveStepTest, AHitTakesTheOtherCarsGripWhichComesBackOverAHundredSteps) {
    // The cars stand 40 apart and never touch; the contact is handed to the hitter directly, so
    // the numbers do not depend on the physics.
    VehicleControl& hitter = SpawnCar(AiSpawn("Hitter", {0.0f, kRideHeight, -20.0f}));
    VehicleControl& hit = SpawnCar(AiSpawn("Hit", {0.0f, kRideHeight, 20.0f}));
    hitter.myRigidbody->SetAngularVelocity({1.0f, 2.0f, 3.0f});
    hitter.myRigidbody->SetVelocity({0.0f, 4.0f, 1.0f});

    Collision collision;
    // The contact names a child part of the other car, so the handler has to find the car that the
    // part belongs to.
    collision.object = hit.Object().FindChild("Body");
    collision.relativeVelocity = {0.0f, 0.0f, 15.0f};
    hitter.OnCollisionBegan(collision);
    EXPECT_EQ(hit.slip2, 10.0f) << "capped at 10";
    EXPECT_EQ(hitter.slip2, 0.0f);
    const glm::vec3 spin = hitter.myRigidbody->AngularVelocity();
    // The hitter's spin is halved on each axis and reversed on x and z: 1, 2, 3 becomes -0.5, 1,
    // -1.5. Its vertical speed is halved too, from 4 to 2.
    EXPECT_NEAR(spin.x, -0.5f, 1e-5f);
    EXPECT_NEAR(spin.y, 1.0f, 1e-5f);
    EXPECT_NEAR(spin.z, -1.5f, 1e-5f);
    EXPECT_NEAR(hitter.myRigidbody->Velocity().y, 2.0f, 1e-5f);

    Step(50);
    // The lost grip returns at 0.1 a step: 10 - 50 × 0.1 = 5, and another 50 steps bring it to 0.
    EXPECT_NEAR(hit.slip2, 5.0f, 1e-4f);
    const WheelCollider& tyre = *hit.wheels[3].collider;  // the last to update the shared slip
    // The extra slip is added to the divisor, so a higher slip2 means less tyre stiffness. Both
    // friction directions get the same value.
    EXPECT_NEAR(tyre.sidewaysFriction.stiffness, hit.carSetting.stiffness / (hit.slip + hit.slip2), 1e-4f);
    EXPECT_NEAR(tyre.forwardFriction.stiffness, tyre.sidewaysFriction.stiffness, 1e-6f);
    Step(50);
    EXPECT_EQ(hit.slip2, 0.0f);

    collision.object = &world.CreateObject("Wall");
    const glm::vec3 velocity = hitter.myRigidbody->Velocity();
    hitter.OnCollisionBegan(collision);
    EXPECT_EQ(hitter.myRigidbody->Velocity(), velocity) << "hitting something that is not a car changes nothing";
    // The hit car's slip2 is back at 0 here, so the 5 comes from this call alone.
    hitter.OnCollisionContinuing(Collision{nullptr, nullptr, hit.Object().FindChild("Body"), {}, {}});
    EXPECT_EQ(hit.slip2, 5.0f) << "a continuing contact holds the other car at 5";
}

TEST_F(DriveStepTest, CarsThatCollideTakeEachOthersGrip) {
    VehicleControl& a = SpawnCar(AiSpawn("A", {0.0f, kRideHeight, 0.0f}));
    VehicleControl& b = SpawnCar(AiSpawn("B", {0.0f, kRideHeight, 6.0f}));
    // The helper divides by 2.7, so this gives a body speed of 15 m/s toward the other car.
    a.myRigidbody->SetVelocity(ForwardAtSpeed(a, 2.7f * 15.0f));
    float peakA = 0.0f;
    float peakB = 0.0f;
    for (int i = 0; i < 25; ++i) {
        Step();
        // The slip fades again after the impact, so the highest value is kept instead of reading
        // it at the end.
        peakA = std::max(peakA, a.slip2);
        peakB = std::max(peakB, b.slip2);
    }
    // A continuing contact sets just 5, so a peak above that shows that the start of the collision
    // was handled for both cars.
    EXPECT_GT(peakA, 5.0f);
    EXPECT_GT(peakB, 5.0f);
}

TEST_F(DriveStepTest, StopPlayerCarZeroesVelocityMutesAndStopsDriving) {
    VehicleControl& car = SpawnCar();
    car.Move(0.5f, 1.0f, 0.0f, 0.0f);
    Step(50);
    // The car has to be moving first, or the zero velocity below would prove nothing.
    ASSERT_GT(car.speed, 20.0f);
    car.Object().Send(kStopPlayerCar);
    EXPECT_EQ(car.myRigidbody->Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(car.activeControl);
    EXPECT_FALSE(car.carSounds.IdleEngine->IsPlaying());
    for (const Ref<AudioSource>& source : {car.carSounds.IdleEngine, car.carSounds.LowEngine, car.carSounds.HighEngine,
                                           car.carSounds.switchGear, car.carSounds.nitro}) {
        EXPECT_TRUE(source->Mute());
    }
    Step(5);
    // The Move request for steering and full throttle is still pending, so zeros after five more
    // steps show that the car really ignores its driver.
    EXPECT_EQ(car.accel, 0.0f);
    EXPECT_EQ(car.steer, 0.0f);
}

TEST_F(DriveStepTest, AnAirborneCarGetsFourDownwardForcesAndHangsItsWheels) {
    // Without gravity, the change in vertical speed comes from the drive step's own downward
    // forces.
    physics->SetGravity(glm::vec3(0.0f));
    VehicleControl& car = SpawnCar(AiSpawn("Flyer", {0.0f, 50.0f, 0.0f}), CarTuning{}, 0);
    Step();
    // The speed is taken after a first step, which keeps the car's start-up out of the measured
    // one.
    const float before = car.myRigidbody->Velocity().y;
    Step();
    const float perStep = car.myRigidbody->Velocity().y - before;
    // Four forces of 5000 on a mass of 1500 give about 13.3 m/s² downward, here multiplied by the
    // length of one step.
    EXPECT_NEAR(perStep, -4.0f * 5000.0f / car.myRigidbody->Mass() * Time::kFixedStep, 1e-3f);
    for (const WheelComponent& wheel : car.wheels) {
        // With nothing beneath it, each wheel hangs the full suspension distance below its
        // starting height.
        EXPECT_FLOAT_EQ(wheel.wheel->GetTransform().LocalPosition().y,
                        wheel.startPos.y - car.carWheels.setting.Distance);
    }
}

TEST_F(DriveStepTest, RegistersItsObservables) {
    // The car's name becomes part of each path, as in "cars/Police/speed".
    VehicleControl& car = SpawnCar(AiSpawn("Police"));
    car.Move(0.0f, 1.0f, 0.0f, 0.0f);
    Step(20);
    const Observables& observables = *world.GetService<Observables>();
    // std::get throws if the stored type differs, so these two lines also pin speed as a double
    // and gear as an int.
    EXPECT_NEAR(std::get<double>(*observables.Read("cars/Police/speed")), car.speed, 1e-4);
    EXPECT_EQ(std::get<int>(*observables.Read("cars/Police/gear")), car.currentGear);
    for (const char* name :
         {"position/x", "position/y", "position/z", "NeutralGear", "motorRPM", "accel", "steer", "brake", "boost"}) {
        // For the remaining entries only their presence is checked, not their values.
        EXPECT_TRUE(observables.Read(std::string("cars/Police/") + name)) << name;
    }
}

}  // namespace
}  // namespace gf::test
