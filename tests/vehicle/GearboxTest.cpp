// Gear changes: the automatic reverse start, the manual sequence through neutral and reverse,
// the shift delays and the Page Up / Page Down keys.
#include "CarFixture.h"

namespace gf::test {
namespace {

class GearboxTest : public CarFixture {};

TEST_F(GearboxTest, AutomaticAtRestInFirstWithThrottleBackDrivesBackwardUpToTheReverseLimit) {
    VehicleControl& car = SpawnCar();
    car.currentGear = 1;
    car.Move(0.0f, -1.0f, 0.0f, 0.0f);
    Step();
    EXPECT_EQ(car.currentGear, 0);
    EXPECT_TRUE(car.Backward);
    EXPECT_FLOAT_EQ(car.accel, 1.0f) << "pulling back in reverse reads as throttle";
    EXPECT_LT(car.wheels[2].collider->motorTorque, 0.0f) << "the negative reverse ratio";

    Step(50);
    const glm::vec3 velocity = car.myRigidbody->Velocity();
    EXPECT_LT(glm::dot(velocity, car.GetTransform().Forward()), -1.0f) << "the car drives backward";

    // From speed 60 on the drive wheels are cut off and braked.
    car.myRigidbody->SetVelocity(ForwardAtSpeed(car, -61.0f));
    Step();
    ASSERT_GE(car.speed, car.carSetting.LimitBackwardSpeed);
    for (const WheelComponent& wheel : car.wheels) {
        EXPECT_EQ(wheel.collider->motorTorque, 0.0f);
        EXPECT_EQ(wheel.collider->brakeTorque, 2000.0f);
    }
}

TEST_F(GearboxTest, ManualSequenceRunsReverseNeutralFirstSecondWithDelays) {
    CarTuning tuning;
    tuning.setting.automaticGear = false;
    VehicleControl& car = SpawnCar(AiSpawn(), tuning);
    ASSERT_EQ(car.currentGear, 0);
    ASSERT_TRUE(car.NeutralGear) << "manual cars start in neutral";

    struct Shift {
        bool up;
        double waitSeconds;  // before the request
        int gear;
        bool neutral;
    };
    const Shift sequence[] = {
        {true, 0.0, 1, false},    // neutral -> 1
        {true, 0.5, 1, false},    // refused: within 1 s of the last shift up
        {true, 0.6, 2, false},    // 1 -> 2
        {false, 1.1, 1, false},   // 2 -> 1
        {false, 0.04, 1, false},  // refused: within 0.1 s of the last shift down
        {false, 0.1, 0, true},    // 1 -> neutral
        {false, 0.12, 0, false},  // neutral -> reverse
        {false, 0.12, 0, false},  // reverse: nothing further down
        {true, 0.12, 0, true},    // reverse -> neutral
        {true, 1.1, 1, false},    // neutral -> 1
    };
    for (const Shift& shift : sequence) {
        Step(static_cast<int>(shift.waitSeconds / Time::kFixedStep + 0.5));
        shift.up ? car.ShiftUp() : car.ShiftDown();
        EXPECT_EQ(car.currentGear, shift.gear) << "after waiting " << shift.waitSeconds;
        EXPECT_EQ(car.NeutralGear, shift.neutral) << "after waiting " << shift.waitSeconds;
    }
}

TEST_F(GearboxTest, PageKeysShiftADrivenManualCarOnly) {
    CarTuning tuning;
    tuning.setting.automaticGear = false;
    VehicleControl& car = SpawnCar(AiSpawn(), tuning);
    Tap(Key::PageUp);
    EXPECT_EQ(car.currentGear, 1);
    Tap(Key::PageUp);
    EXPECT_EQ(car.currentGear, 1) << "a second Page Up within 1 s is ignored";
    Step(50);  // a shift up holds off every change for 1 s
    Tap(Key::PageDown);
    EXPECT_TRUE(car.NeutralGear);

    car.activeControl = false;
    Step(50);
    Tap(Key::PageUp);
    EXPECT_TRUE(car.NeutralGear) << "no keys while the car is not driven";
}

TEST_F(GearboxTest, TopGearAndShiftSoundsAndHoldOffs) {
    CarTuning tuning;
    tuning.setting.automaticGear = false;
    VehicleControl& car = SpawnCar(AiSpawn(), tuning);
    car.NeutralGear = false;
    const int top = static_cast<int>(car.carSetting.gears.size()) - 1;
    car.currentGear = top;
    car.ShiftUp();
    EXPECT_EQ(car.currentGear, top);
    EXPECT_FALSE(car.carSounds.switchGear->IsPlaying()) << "not even the sound at the top gear";
    EXPECT_EQ(car.shiftTime, 0.0f);

    car.ShiftDown();
    EXPECT_EQ(car.currentGear, top - 1);
    EXPECT_TRUE(car.carSounds.switchGear->IsPlaying());
    EXPECT_FLOAT_EQ(car.shiftTime, 2.0f);
    Step(10);
    car.ShiftUp();
    EXPECT_EQ(car.currentGear, top);
    EXPECT_FLOAT_EQ(car.shiftTime, 1.5f);
}

}  // namespace
}  // namespace gf::test
