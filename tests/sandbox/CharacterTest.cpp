/*
 * Tests how the flyer moves, turns, levels itself and dodges, driven through its controller by key
 * and axis events. The fixture's Step runs one physics step of 0.02 s, Tap takes two and SetAxis
 * takes one, so the step counts below include those calls. Levelling can work on all axes
 * together, per axis or not at all. Tests that measure turning switch it off, because it would add
 * rotation of its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"
#include "sandbox/FlyerFixture.h"

namespace gf {
namespace {

using test::FlyerFixture;

// A positive angle lifts the right wing, a negative one lowers it.
glm::quat Roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
// A positive angle lowers the nose, a negative one raises it.
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

TEST(CharacterTest, WithoutInputItFliesStraightAtItsSpeedAndThriceThatSprinting) {
    struct Case {
        bool sprint;
        float metresPerSecond;
    };
    for (const Case& c : {Case{false, 10.0f}, Case{true, 30.0f}}) {
        SCOPED_TRACE(c.sprint ? "sprint" : "cruise");
        FlyerFixture flyer;
        if (c.sprint)
            flyer.Step({InputEvent::KeyDown(Key::LeftShift)});
        else
            flyer.Step();
        // Measured after the first step, so that the key is already applied. The 50 steps that
        // follow last one second, which makes the distance equal to the speed.
        const glm::vec3 start = flyer.Pose().Position();
        flyer.Steps(50);
        const glm::vec3 travelled = flyer.Pose().Position() - start;
        EXPECT_NEAR(travelled.z, c.metresPerSecond, 1e-3f);
        EXPECT_NEAR(travelled.x, 0.0f, 1e-4f);
        EXPECT_NEAR(travelled.y, 0.0f, 1e-4f) << "gravity is off";
        EXPECT_NEAR(flyer.character->MeasuredSpeed(), c.metresPerSecond, 1e-2f);
        EXPECT_FALSE(flyer.body->UseGravity());
    }
}

TEST(CharacterTest, AllAxisLevellingStartsOnceBothAxesRestedASecond) {
    FlyerFixture flyer;
    flyer.Pose().SetRotation(Pitch(-20.0f));  // nose up, wings level: no turn from bank
    flyer.Step();
    const glm::quat tilted = flyer.Pose().Rotation();
    // The first step and these 48 make 49, just under the second of rest. Five more bring it to
    // 1.08 s, and levelling has begun.
    flyer.Steps(48);  // 0.98 s idle
    EXPECT_LT(Angle(flyer.Pose().Rotation(), tilted), 1e-3f) << "still waiting";
    flyer.Steps(5);
    EXPECT_GT(Angle(flyer.Pose().Rotation(), tilted), 0.1f) << "levelling out";
    flyer.Steps(500);
    EXPECT_LT(std::abs(flyer.Pose().Forward().y), 0.01f);
    EXPECT_GT(flyer.Pose().Up().y, 0.999f);
}

// The expected yaw follows the sine of the bank, with 0.33 degrees a step at most: 30 degrees give
// 0.165, and so do 150, where the flyer is past vertical. Upside down, at 180, the turn is gone
// again.
TEST(CharacterTest, YawPerPhysicsStepFollowsTheBank) {
    struct Case {
        float roll;  // negative banks right
        float yawPerStep;
    };
    const Case cases[] = {{0.0f, 0.0f},    {-30.0f, 0.165f},  {-90.0f, 0.33f},
                          {90.0f, -0.33f}, {-150.0f, 0.165f}, {180.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        FlyerFixture flyer;
        flyer.controller->m_ResetOrientationMethod = EResetOrientationMethod::None;
        flyer.Pose().SetRotation(Roll(c.roll));
        flyer.Step();
        // The heading is taken after one step and compared one step later, so exactly one step of
        // yaw is measured.
        const glm::vec3 before = flyer.Pose().Forward();
        flyer.Step();
        EXPECT_NEAR(SignedAngle(before, flyer.Pose().Forward(), {0, 1, 0}), c.yawPerStep, 2e-3f);
    }
}

TEST(CharacterTest, StickPitchesAndRollsAtTheRotationSpeed) {
    FlyerFixture flyer;
    flyer.controller->m_ResetOrientationMethod = EResetOrientationMethod::None;
    flyer.SetAxis("Vertical", 1.0f);  // stick forward: nose down
    // SetAxis already ran one step, so 25 steps at 1.2 degrees each make 30.
    flyer.Steps(24);
    EXPECT_NEAR(Angle(flyer.Pose().Forward(), {0, 0, 1}), 30.0f, 0.05f);
    EXPECT_LT(flyer.Pose().Forward().y, 0.0f);

    FlyerFixture rolling;
    rolling.controller->m_ResetOrientationMethod = EResetOrientationMethod::None;
    rolling.SetAxis("Horizontal", 1.0f);  // right: right wing down
    // A single step has passed, the one inside SetAxis, hence 1.2 degrees.
    EXPECT_NEAR(Angle(rolling.Pose().Up(), {0, 1, 0}), 1.2f, 0.01f);
    EXPECT_LT(rolling.Pose().Right().y, 0.0f);
}

TEST(CharacterTest, AHeldAxisKeepsItsSelfRightingTimerAtZero) {
    FlyerFixture allAxis;
    allAxis.SetAxis("Vertical", 0.5f);
    allAxis.Steps(100);
    EXPECT_EQ(allAxis.controller->m_ResetAllAxisTimer, 0.0f);
    allAxis.SetAxis("Vertical", 0.0f);
    allAxis.Steps(10);
    // The step that zeroes the axis counts as idle too: 11 steps of 0.02 s make 0.22.
    EXPECT_NEAR(allAxis.controller->m_ResetAllAxisTimer, 0.22f, 1e-4f);

    FlyerFixture perAxis;
    perAxis.controller->m_ResetOrientationMethod = EResetOrientationMethod::PerAxis;
    perAxis.SetAxis("Horizontal", -1.0f);
    perAxis.Steps(30);
    EXPECT_EQ(perAxis.controller->m_ResetRollAxisTimer, 0.0f);
    // 31 steps with the roll axis held are 0.62 s of rest for the pitch axis.
    EXPECT_GT(perAxis.controller->m_ResetPitchAxisTimer, 0.5f) << "the idle pitch axis counts on its own";
}

TEST(CharacterTest, PerAxisLevelsPitchAndRollSeparately) {
    FlyerFixture flyer;
    flyer.controller->m_ResetOrientationMethod = EResetOrientationMethod::PerAxis;
    flyer.Pose().SetRotation(Pitch(-25.0f) * Roll(-40.0f));
    flyer.SetAxis("Horizontal", 0.001f);  // the roll axis counts as in use, so only the nose levels
    flyer.Steps(400);
    EXPECT_LT(std::abs(flyer.Pose().Forward().y), 0.02f);
    EXPECT_GT(std::abs(flyer.Pose().Right().y), 0.2f) << "roll is still in use";
    flyer.SetAxis("Horizontal", 0.0f);
    flyer.Steps(500);
    EXPECT_LT(std::abs(flyer.Pose().Right().y), 0.02f);
}

TEST(CharacterTest, ADodgeRollsAFullTurnAndShiftsSidewaysWhatEverIsPressed) {
    FlyerFixture flyer;
    flyer.Step();
    const glm::vec3 start = flyer.Pose().Position();
    flyer.Tap(Key::M);
    ASSERT_TRUE(flyer.character->IsDodging());
    // The tap that started the dodge has already used two steps.
    int steps = 2;
    bool turnedOver = false;
    // The bound ends the loop if a dodge should fail to finish; the count check below then reports
    // it.
    while (flyer.character->IsDodging() && steps < 400) {
        // The count grows by one until here, so it hits 100 exactly and this branch runs once. The
        // tap and the axis event use three steps, which are added before going on.
        if (steps == 100) {
            flyer.Tap(Key::M);                  // a second dodge is refused
            flyer.SetAxis("Horizontal", 1.0f);  // and so is the stick
            steps += 3;
            continue;
        }
        turnedOver = turnedOver || flyer.Pose().Up().y < -0.99f;
        flyer.Step();
        ++steps;
    }
    // A turn of 360 degrees at 80 a second takes 4.5 s, or 225 steps. The sideways shift of 450
    // units is the same 4.5 s at 100 a second.
    EXPECT_NEAR(steps, 226, 2) << "4.5 s at 80 degrees a second";
    EXPECT_TRUE(turnedOver);
    EXPECT_EQ(flyer.character->DodgeCount(), 1);
    EXPECT_GT(flyer.Pose().Up().y, 0.999f) << "a whole turn ends wings level";
    const glm::vec3 shift = flyer.Pose().Position() - start;
    EXPECT_NEAR(shift.x, 450.0f, 5.0f) << "100 units a second to the right";
    // Cruising at 10 units a second for 4.5 s gives about 45.
    EXPECT_GT(shift.z, 40.0f) << "forward flight goes on";
    const glm::vec3 up = flyer.Pose().Up();
    flyer.Step();
    EXPECT_NEAR(Angle(up, flyer.Pose().Up()), 1.2f, 0.01f) << "the held stick rolls again after the dodge";
}

TEST(CharacterTest, APressIsTakenOnceWhateverTheNumberOfPhysicsStepsInItsFrame) {
    FlyerFixture flyer;
    flyer.Step();
    // A long frame: three physics steps see the same Space press.
    flyer.input.Queue(InputEvent::KeyDown(Key::Space));
    flyer.world.RunFrame(3 * Time::kFixedStep);
    EXPECT_STREQ(flyer.controller->CurrentCameraName(), "FPS");
    // The key has to come up before the next press, or the second KeyDown would not be a new one.
    flyer.Step({InputEvent::KeyUp(Key::Space)});
    // A short frame with no physics step: the press waits for the next step.
    flyer.input.Queue(InputEvent::KeyDown(Key::Space));
    // 0.001 s is less than a fixed step, and the release arrives before the next step runs. The
    // press must therefore be remembered beyond the key's own state.
    flyer.world.RunFrame(0.001);
    flyer.input.Queue(InputEvent::KeyUp(Key::Space));
    flyer.world.RunFrame(Time::kFixedStep);
    EXPECT_STREQ(flyer.controller->CurrentCameraName(), "TPS");
}

TEST(CharacterTest, OnScreenButtonsActLikeTheirKeys) {
    FlyerFixture flyer;
    flyer.Step();
    // Sprint is a state that lasts until it is set back, while the camera switch and the dodge are
    // single presses. Both presses are made before a step runs and must both take effect in the
    // steps after it.
    flyer.controller->HoldSprint(true);
    flyer.Steps(10);
    EXPECT_NEAR(flyer.character->MeasuredSpeed(), 30.0f, 0.01f);
    flyer.controller->HoldSprint(false);
    flyer.controller->PressCameraSwitch();
    flyer.controller->PressDodge();
    flyer.Steps(2);
    EXPECT_STREQ(flyer.controller->CurrentCameraName(), "FPS");
    EXPECT_TRUE(flyer.character->IsDodging());
}

// There is no body to carry the flyer and no camera to switch to, yet both keys are still sent
// through the controller.
TEST(CharacterTest, WithoutBodyOrCamerasItStaysPutAndDoesNotFail) {
    FlyerFixture flyer(false);
    flyer.world.Destroy(*flyer.body);
    flyer.Step();
    const glm::vec3 start = flyer.Pose().Position();
    flyer.Tap(Key::Space);
    flyer.Tap(Key::M);
    flyer.Steps(10);
    EXPECT_EQ(flyer.Pose().Position(), start);
    EXPECT_STREQ(flyer.controller->CurrentCameraName(), "");
}

TEST(CharacterTest, ADodgeThatWouldNeverEndIsRefused) {
    FlyerFixture flyer;
    flyer.Step();
    // Zero and NaN must both be turned down before the dodge begins, so the count stays at 0 as
    // well.
    flyer.character->Dodge(0.0f);
    flyer.character->Dodge(std::nanf(""));
    EXPECT_FALSE(flyer.character->IsDodging());
    EXPECT_EQ(flyer.character->DodgeCount(), 0);
}

}  // namespace
}  // namespace gf
