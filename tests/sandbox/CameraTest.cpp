/*
 * Tests the flyer's cameras and a separate follow component by stepping the fixture's world and
 * reading the camera state afterwards. Key events go in at the start of a step, the controller
 * acts on them, and the field of view, the enabled camera and the chase position show the outcome.
 * Timings are counted in physics steps of 0.02 s, and the step that delivers a key counts too.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"
#include "sandbox/FlyerFixture.h"
#include "sandbox/FollowControl.h"

namespace gf {
namespace {

using test::FlyerFixture;

float FieldOfView(const BaseCamera& camera) { return camera.CameraComponent()->FieldOfView(); }

// The view swings 20 degrees in a second, or 0.4 a step. The press and 24 more steps make 25,
// which gives 70. The release and 23 steps leave about 60.4, and one more ends at 60. From there a
// full swing needs 50 steps, so 49 still fall short of 80.
TEST(FlightCameraTest, BoostWidensTheViewInASecondAndASwingHalfwayBackTakesHalfTheTime) {
    FlyerFixture flyer;
    flyer.Step();
    ASSERT_EQ(FieldOfView(*flyer.thirdPerson), 60.0f);
    flyer.Step({InputEvent::KeyDown(Key::LeftShift)});
    flyer.Steps(24);  // 0.5 s of the swing
    EXPECT_NEAR(FieldOfView(*flyer.thirdPerson), 70.0f, 1e-3f);

    flyer.Step({InputEvent::KeyUp(Key::LeftShift)});
    flyer.Steps(23);
    EXPECT_GT(FieldOfView(*flyer.thirdPerson), 60.1f);
    flyer.Step();  // 0.5 s after the release
    EXPECT_NEAR(FieldOfView(*flyer.thirdPerson), 60.0f, 1e-3f);

    flyer.Step({InputEvent::KeyDown(Key::LeftShift)});
    flyer.Steps(48);
    EXPECT_LT(FieldOfView(*flyer.thirdPerson), 80.0f);
    flyer.Step();  // 1 s after the press
    EXPECT_FLOAT_EQ(FieldOfView(*flyer.thirdPerson), 80.0f);
    flyer.Steps(20);
    EXPECT_FLOAT_EQ(FieldOfView(*flyer.thirdPerson), 80.0f);
}

TEST(FlightCameraTest, EqualFieldsOfViewMakeTheBoostViewChangeNothing) {
    FlyerFixture flyer;
    flyer.thirdPerson->m_FOVOnBoost = 60.0f;
    flyer.Step();
    flyer.thirdPerson->SetBoostView(true);
    flyer.Steps(10);
    EXPECT_EQ(FieldOfView(*flyer.thirdPerson), 60.0f);
    // With nothing to swing, no coroutine may be left running either.
    EXPECT_FALSE(flyer.thirdPerson->m_RunningBoostCoroutine.IsRunning());
}

TEST(FlightCameraTest, TheChaseCameraClosesTwelvePercentOfTheGapEachStep) {
    FlyerFixture flyer;
    flyer.controller->SetEnabled(false);  // the flyer holds still
    flyer.thirdPerson->GetTransform().SetPosition({20, 50, 0});
    flyer.Step();
    // The flyer rests at (0, 50, 0), so the goal one unit above and six behind it stays fixed. If
    // the flyer moved, the gap would not shrink by a constant ratio.
    const glm::vec3 goal{0, 51, -6};
    float gap = glm::length(flyer.thirdPerson->GetTransform().Position() - goal);
    for (int i = 0; i < 5; ++i) {
        flyer.Step();
        const float next = glm::length(flyer.thirdPerson->GetTransform().Position() - goal);
        // What is left after a step is 0.88 of the gap before it, so five steps leave about 53
        // percent.
        EXPECT_NEAR(next / gap, 0.88f, 1e-4f);
        gap = next;
    }
}

// Checks that a switch changes the enabled camera, the world's current camera and the one the
// character holds together, since a mismatch would steer or draw from the wrong view.
TEST(FlightCameraTest, SwitchingTwiceRestoresTheThirdPersonStart) {
    FlyerFixture flyer;
    flyer.Step();
    Camera& chase = *flyer.thirdPerson->CameraComponent();
    Camera& seat = *flyer.firstPerson->CameraComponent();
    ASSERT_TRUE(chase.Enabled());
    ASSERT_FALSE(seat.Enabled());
    EXPECT_EQ(Camera::Current(flyer.world), &chase);
    EXPECT_EQ(flyer.character->GetBaseCamera(), flyer.thirdPerson) << "told at start";

    flyer.Tap(Key::Space);
    EXPECT_FALSE(chase.Enabled());
    EXPECT_TRUE(seat.Enabled());
    EXPECT_EQ(Camera::Current(flyer.world), &seat);
    EXPECT_EQ(flyer.character->GetBaseCamera(), flyer.firstPerson);

    flyer.Tap(Key::Space);
    EXPECT_TRUE(chase.Enabled());
    EXPECT_FALSE(seat.Enabled());
    EXPECT_EQ(Camera::Main(flyer.world), &chase);
    EXPECT_EQ(flyer.character->GetBaseCamera(), flyer.thirdPerson);
    EXPECT_STREQ(flyer.controller->CurrentCameraName(), "TPS");
}

TEST(FlightCameraTest, TheChaseCameraKeepsItsHorizonAndHeightThroughADodge) {
    FlyerFixture flyer;
    // Gives the chase camera 1.2 s to settle behind the flyer, so the rotation held below is a
    // steady one.
    flyer.Steps(60);
    flyer.Tap(Key::M);
    const glm::quat held = flyer.thirdPerson->GetTransform().Rotation();
    float lowest = 100.0f;
    while (flyer.character->IsDodging()) {
        flyer.Step();
        EXPECT_EQ(flyer.thirdPerson->GetTransform().Rotation(), held);
        lowest = std::min(lowest, flyer.thirdPerson->GetTransform().Position().y);
    }
    EXPECT_GT(lowest, 50.9f) << "the offset stays above the flyer although it turns over";
    flyer.Steps(2);
    // After the dodge the stored up vector must still be the upright one, not one picked up while
    // the flyer was turned over.
    EXPECT_EQ(flyer.thirdPerson->m_CharacterUpBeforeDodge, glm::vec3(0, 1, 0));
}

TEST(FlightCameraTest, TheBoostViewFollowsTheCameraInUse) {
    FlyerFixture flyer;
    flyer.Step();
    flyer.Tap(Key::Space);
    flyer.Step({InputEvent::KeyDown(Key::LeftShift)});
    // 61 steps with the press are more than the second a full swing takes, so the seat camera has
    // reached 80 while the chase camera stays at 60.
    flyer.Steps(60);
    EXPECT_FLOAT_EQ(FieldOfView(*flyer.firstPerson), 80.0f);
    EXPECT_FLOAT_EQ(FieldOfView(*flyer.thirdPerson), 60.0f);
    EXPECT_EQ(std::get<double>(*flyer.observables.Read("flyer/fieldOfView")), 80.0);
    EXPECT_EQ(std::get<std::string>(*flyer.observables.Read("flyer/camera")), "FPS");
}

TEST(FollowControlTest, EasesAboveItsTargetOnRealFrameTime) {
    FlyerFixture flyer(false);
    flyer.controller->SetEnabled(false);
    SceneObject& drone = flyer.world.CreateObject("Drone");
    auto& follow = drone.AddComponent<FollowControl>();
    follow.target_ = flyer.character->Object();
    follow.height_ = 3.0f;
    follow.speed_ = 5.0f;
    follow.rot_speed = 5.0f;
    flyer.Pose().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    flyer.Step();  // 0.02 s frames: a tenth of the gap per step
    // The drone starts at the origin and aims at 50 + 3 = 53. With speed 5 and 0.02 s it covers a
    // tenth of that, 5.3.
    EXPECT_NEAR(drone.GetTransform().Position().y, 5.3f, 1e-4f);
    flyer.Steps(200);
    EXPECT_NEAR(glm::length(drone.GetTransform().Position() - glm::vec3(0, 53, 0)), 0.0f, 1e-3f);
    EXPECT_LT(Angle(drone.GetTransform().Rotation(), flyer.Pose().Rotation()), 0.01f);

    // Without a target the component must leave the transform exactly where it was put.
    follow.target_ = nullptr;
    drone.GetTransform().SetPosition({1, 2, 3});
    flyer.Step();
    EXPECT_EQ(drone.GetTransform().Position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace gf
