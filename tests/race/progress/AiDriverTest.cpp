/*
 * Checks how an AI driver turns its car's state and a target into steering, throttle and brakes.
 * Most tests call ComputeAiDrive directly with hand-made states, so each expected number can be
 * worked out on paper. Steady() switches the wander off, and tests of the wander switch one kind
 * back on. The AiDriver tests then run the component in a world and read the inputs it stored on
 * its VehicleControl, covering when it drives, when it stops and how it draws its noise offset.
 */
#include <algorithm>
#include <cmath>

#include "platform/math/Rotation.h"
#include "platform/scene/World.h"
#include "race/AiDriveDecision.h"
#include "race/VehicleAiControl.h"
#include "vehicle/VehicleControl.h"

namespace gf::test {
namespace {

// At full caution the desired speed is 0.05 of this, which is 11.
constexpr float kTop = 220.0f;

/// Settings without wander, so the decision is exact.
VehiclAIControlSettings Steady() {
    VehiclAIControlSettings s;
    s.m_LateralWanderDistance = 0.0f;
    s.m_AccelWanderAmount = 0.0f;
    return s;
}

/// A car at the origin facing +z.
AiCarState Car(float speed, float angularSpeed = 0.0f) {
    AiCarState car;
    car.speed = speed;
    car.angularSpeed = angularSpeed;
    car.topSpeed = kTop;
    return car;
}

// At yaw 0 the target faces +z with its right along +x; the yaw turns both axes, which is how the
// cases set a heading difference without moving the target.
AiTarget TargetAt(const glm::vec3& position, float yawDegrees = 0.0f) {
    const glm::quat rotation = EulerToQuat({0.0f, yawDegrees, 0.0f});
    return {position, rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(1, 0, 0)};
}

// Caution runs from 0 to 1 and slides the desired speed from 220 down to 11. Half caution gives
// 115.5, so at speed 100 the throttle is 15.5 × 0.04 = 0.62. At the target, 11.5 is 0.5 too fast
// and gives -0.5, while 200 is 189 too fast and is clamped to -1. Distance stops mattering from
// 100 on, a spin of 50 / 30 counts as 50 degrees, and 50 degrees is full caution.
TEST(AiDriveDecision, CautionSetsTheDesiredSpeedAndSensitivityTheResponse) {
    // accel = (desired − speed) × 0.04 below the desired speed, × 1 above it.
    const struct {
        const char* what;
        BrakeCondition condition;
        float targetDistance;
        float targetYaw;
        float angularSpeed;
        float speed;
        float accel;
    } cases[] = {
        {"target 100 away: full top speed", BrakeCondition::TargetDistance, 100.0f, 0.0f, 0.0f, 200.0f, 0.8f},
        {"target 150 away: full top speed", BrakeCondition::TargetDistance, 150.0f, 0.0f, 0.0f, 200.0f, 0.8f},
        {"half way: half caution", BrakeCondition::TargetDistance, 50.0f, 0.0f, 0.0f, 100.0f, 0.62f},
        {"at the target: 0.05 of top, accelerating", BrakeCondition::TargetDistance, 0.0f, 0.0f, 0.0f, 10.0f, 0.04f},
        {"at the target: 0.05 of top, braking", BrakeCondition::TargetDistance, 0.0f, 0.0f, 0.0f, 11.5f, -0.5f},
        {"spinning 50 degrees", BrakeCondition::TargetDistance, 150.0f, 0.0f, 50.0f / 30.0f, 10.0f, 0.04f},
        {"target heading 50 off", BrakeCondition::TargetDirectionDifference, 150.0f, 50.0f, 0.0f, 10.0f, 0.04f},
        {"target heading 25 off", BrakeCondition::TargetDirectionDifference, 150.0f, 25.0f, 0.0f, 100.0f, 0.62f},
        {"never brake at the target", BrakeCondition::NeverBrake, 0.0f, 0.0f, 5.0f, 200.0f, 0.8f},
        {"far above the desired speed", BrakeCondition::TargetDistance, 0.0f, 0.0f, 0.0f, 200.0f, -1.0f},
    };
    for (const auto& c : cases) {
        VehiclAIControlSettings s = Steady();
        s.m_BrakeCondition = c.condition;
        const AiDriveInputs in =
            ComputeAiDrive(s, Car(c.speed, c.angularSpeed), TargetAt({0, 0, c.targetDistance}, c.targetYaw), {});
        EXPECT_NEAR(in.accel, c.accel, 1e-4f) << c.what;
        // Throttle and brake carry one signed value, so a negative number means braking in both
        // fields.
        EXPECT_EQ(in.footbrake, in.accel) << c.what;
        EXPECT_EQ(in.handbrake, 0.0f) << c.what;
    }
}

// A car at rest counts as moving forward; only a negative speed flips the sign.
TEST(AiDriveDecision, SteeringFollowsTheAimAngleAndFlipsInReverse) {
    const glm::vec3 aim{1.0f, 0.0f, 10.0f};  // atan2(1, 10) = 5.71 degrees to the right
    const float expected = 5.7106f * 0.05f;
    const struct {
        float speed;
        float steering;
    } cases[] = {{5.0f, expected}, {0.0f, expected}, {-5.0f, -expected}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ComputeAiDrive(Steady(), Car(c.speed), TargetAt(aim), {}).steering, c.steering, 1e-4f) << c.speed;
    }
    // The aim is 84 degrees to the left, which times 0.05 would be about -4.2, so this shows the
    // clamp at -1.
    EXPECT_EQ(ComputeAiDrive(Steady(), Car(5.0f), TargetAt({-10, 0, 1}), {}).steering, -1.0f);
}

TEST(AiDriveDecision, SteeringIsTakenInTheCarsFrame) {
    AiCarState car = Car(5.0f);
    car.position = {10.0f, 0.0f, 0.0f};
    car.rotation = EulerToQuat({0.0f, 90.0f, 0.0f});  // facing +x
    // Facing +x, the car has its right along -z, so the target is 10 ahead and 1 to the right.
    // That is the same 5.71 degrees as in the test above, and 5.71 × 0.05 = 0.2855.
    EXPECT_NEAR(ComputeAiDrive(Steady(), car, TargetAt({20, 0, -1}), {}).steering, 0.2855f, 1e-3f);
}

// From rest the throttle before wander is 220 × 0.04 = 8.8, clamped to 1, so the result is the
// wander factor itself. The last check makes sure the noise really varies over the samples.
TEST(AiDriveDecision, ThrottleWanderScalesBetween09And10) {
    VehiclAIControlSettings s = Steady();
    s.m_AccelWanderAmount = 0.1f;
    float lowest = 2.0f;
    float highest = -2.0f;
    for (int i = 0; i < 400; ++i) {
        const AiWander wander{i * 2.37, static_cast<float>(i % 100), 0.0, 0.0f, 0.0f};
        const float accel = ComputeAiDrive(s, Car(0.0f), TargetAt({0, 0, 500}), wander).accel;  // raw accel 1
        lowest = std::min(lowest, accel);
        highest = std::max(highest, accel);
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest - lowest, 0.03f);
}

TEST(AiDriveDecision, LateralWanderShiftsTheAimAlongTheTargetsRightAxisWithinItsDistance) {
    VehiclAIControlSettings s = Steady();
    s.m_LateralWanderDistance = 3.0f;
    s.m_SteerSensitivity = 0.1f;  // steering = aim angle / 10 degrees
    float widest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const AiWander wander{i * 1.7, 42.0f, 0.0, 0.0f, 0.0f};
        // Undoes the sensitivity to get the aim angle back; the next line turns it into a sideways
        // distance at 100 ahead. A shift of 3 is about 1.7 degrees, or 0.17 of steering, so the
        // clamp does not disturb the reverse calculation.
        const float angle = ComputeAiDrive(s, Car(5.0f), TargetAt({0, 0, 100}), wander).steering * 10.0f;
        const float shift = 100.0f * std::tan(glm::radians(angle));
        EXPECT_LE(std::abs(shift), 3.0f + 1e-3f);
        widest = std::max(widest, std::abs(shift));
    }
    // Without this, noise stuck at zero would pass the limit above.
    EXPECT_GT(widest, 0.5f);
}

TEST(AiDriveDecision, AvoidanceReplacesTheWanderWhileItLasts) {
    VehiclAIControlSettings s = Steady();
    s.m_SteerSensitivity = 0.1f;
    // The time is 1.0 and the avoidance lasts until 2.0, with speed cut to 0.5 and the aim moved
    // 10 to the left. Half of 220 gives the desired 110, and 90 too fast clamps the throttle to
    // -1.
    const AiWander avoiding{1.0, 0.0f, 2.0, 0.5f, -10.0f};
    const AiDriveInputs in = ComputeAiDrive(s, Car(200.0f), TargetAt({0, 0, 150}), avoiding);
    EXPECT_NEAR(in.steering, glm::degrees(std::atan2(-10.0f, 150.0f)) * 0.1f, 1e-4f);
    EXPECT_NEAR(in.accel, -1.0f, 1e-6f);  // desired 110, braking at sensitivity 1
}

// The two distances bracket the default threshold closely, so a change to that default shows up
// here.
TEST(AiDriveDecision, ReachedWhenTheAimIsWithinTheThreshold) {
    EXPECT_TRUE(ComputeAiDrive(Steady(), Car(0.0f), TargetAt({0, 0, 1.9f}), {}).reachedTarget);
    EXPECT_FALSE(ComputeAiDrive(Steady(), Car(0.0f), TargetAt({0, 0, 2.1f}), {}).reachedTarget);
}

// --- The component on a car -----------------------------------------------------------

class AiDriver : public ::testing::Test {
protected:
    // The target is created but not assigned, so each test decides when and how the driver gets
    // it. At 150 ahead it is far enough to call for no caution.
    void SetUp() override {
        SceneObject& car = world_.CreateObject("AiCar");
        car_ = &car.AddComponent<VehicleControl>();  // no wheels: parked, but Move still stores
        driver_ = &car.AddComponent<VehiclAIControl>();
        target_ = &world_.CreateObject("Target");
        target_->GetTransform().SetPosition({0.0f, 0.0f, 150.0f});
    }
    void Step() { world_.RunFrame(0.02); }
    glm::vec4 Inputs() const { return {car_->Ai_Steering, car_->Ai_accel, car_->Ai_Footbrake, car_->Ai_Handbrake}; }

    World world_;
    VehicleControl* car_ = nullptr;
    VehiclAIControl* driver_ = nullptr;
    SceneObject* target_ = nullptr;
};

// Each half leaves out one of the two conditions for driving: first the target, then the driving
// flag. In the stored values a footbrake of -1 is full braking and a handbrake of 1 is fully on.
TEST_F(AiDriver, WithoutTargetOrNotDrivingItStoresFullBrakes) {
    const glm::vec4 stopped{0.0f, 0.0f, -1.0f, 1.0f};
    driver_->m_Driving = true;
    Step();
    EXPECT_EQ(Inputs(), stopped);
    driver_->m_Driving = false;
    // Set through the field instead of SetTarget, so that nothing but this test decides the
    // driving flag.
    driver_->m_Target = *target_;
    Step();
    EXPECT_EQ(Inputs(), stopped);
}

TEST_F(AiDriver, DrivesTowardTheTargetUntilStopDriving) {
    driver_->SetTarget(*target_);
    Step();
    // The margin below full throttle leaves room for the default wander.
    EXPECT_GT(car_->Ai_accel, 0.5f);
    EXPECT_EQ(car_->Ai_Handbrake, 0.0f);
    driver_->Object().Send(kStopDriving);
    // The message takes effect at once, but the brakes are stored only by the step that follows.
    EXPECT_FALSE(driver_->m_Driving);
    Step();
    EXPECT_EQ(Inputs(), glm::vec4(0.0f, 0.0f, -1.0f, 1.0f));
}

TEST_F(AiDriver, StopsDrivingAtTheTargetWhenSoConfigured) {
    // Wander could carry the aim sideways, away from a target that is 1 ahead and within the
    // threshold.
    driver_->m_LateralWanderDistance = 0.0f;
    driver_->m_StopWhenTargetReached = true;
    target_->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    driver_->SetTarget(*target_);
    Step();
    EXPECT_FALSE(driver_->m_Driving);
}

TEST_F(AiDriver, EachCarDrawsItsOwnNoiseOffset) {
    SceneObject& other = world_.CreateObject("Other");
    other.AddComponent<VehicleControl>();
    const auto& second = other.AddComponent<VehiclAIControl>();
    // The offsets are read only after a step has let both components start.
    Step();
    EXPECT_GE(driver_->RandomPerlin(), 0.0f);
    EXPECT_LE(driver_->RandomPerlin(), 100.0f);
    EXPECT_NE(driver_->RandomPerlin(), second.RandomPerlin());
}

}  // namespace
}  // namespace gf::test
