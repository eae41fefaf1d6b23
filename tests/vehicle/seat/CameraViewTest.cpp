/*
 * Runs a seat camera against real cars and checks where it ends up, which car it follows and when
 * it may reset a car. The view number selects the mode: 0 is the chase view and n takes entry n -
 * 1 of the viewpoint list. Button and key input takes effect in the next frame, while direct calls
 * on the seat change its state at once and the camera moves when frames run. Rotations and
 * hold-offs depend on frame time, so the frame counts are part of the expectations.
 */
#include "vehicle/seat/SeatFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "content/hud/GameplayHud.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/PointerDriver.h"

namespace gf::test {
namespace {

using CameraView = SeatFixture;

TEST_F(CameraView, CameraButtonCyclesChaseThenEachViewpoint) {
    BuildSeat(1);
    ASSERT_EQ(Seat().cameraSwitchView.size(), 2u);
    PointerDriver pointers(world_);
    std::vector<int> views;
    // With two viewpoints the cycle has three states. Four presses go through the wrap back to
    // chase and one step beyond it.
    for (int press = 0; press < 4; ++press) {
        ASSERT_TRUE(pointers.Click(hud::kCamera));
        Frames(1);
        views.push_back(static_cast<int>(ObservedNumber("camera/view")));
    }
    EXPECT_EQ(views, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(CameraView, WithoutViewpointsEveryPressReturnsToChase) {
    BuildSeat(1);
    Seat().cameraSwitchView.clear();
    Seat().CameraSwitch();
    EXPECT_EQ(Seat().Switch, 0);
    input_->Queue(InputEvent::KeyDown(Key::C));
    Frames(1);
    EXPECT_EQ(Seat().Switch, 0);
}

TEST_F(CameraView, FixedViewpointTakesItsPositionAtOnceAndEasesInItsRotation) {
    BuildSeat(1);
    const SceneObject& view = *Seat().cameraSwitchView[1];
    Transform& camera = Seat().GetTransform();
    // The viewpoint looks along yaw 0, so the camera starts 120° away. One frame covers a twelfth
    // of that, 10°, and leaves 110°. The two switches below lead to view 2, which is entry 1 of
    // the list.
    camera.SetEulerAngles({0.0f, 120.0f, 0.0f});
    Seat().SwitchCamView();
    Seat().SwitchCamView();
    Frames(1);
    EXPECT_NEAR(glm::distance(camera.Position(), view.GetTransform().Position()), 0.0f, 1e-4f);
    // One frame eases by 5 × 1/60 of the way.
    EXPECT_NEAR(Angle(camera.Rotation(), view.GetTransform().Rotation()), 110.0f, 2.0f);
    // Each frame leaves 11/12 of the remaining angle, so after 61 frames about 0.6° of the 120° is
    // left.
    Frames(60);
    EXPECT_LT(Angle(camera.Rotation(), view.GetTransform().Rotation()), 1.0f);
}

TEST_F(CameraView, ChaseViewSettlesBehindAndAboveTheCar) {
    BuildSeat(1);
    Frames(180);
    const glm::vec3 car = CarObject(0).GetTransform().Position();
    const Transform& camera = Seat().GetTransform();
    const glm::vec3 euler = QuatToEuler(camera.Rotation());
    EXPECT_NEAR(DeltaAngle(euler.x, QuatToEuler(CarObject(0).GetTransform().Rotation()).x + 20.0f), 0.0f, 0.5f);
    // The camera circles a pivot one unit above the car at distance 5. Pitched down by 20° it sits
    // about 4.7 behind and 1.7 above the pivot, which the two inequalities below leave room for.
    const glm::vec3 pivot = car + glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(glm::distance(camera.Position(), pivot), 5.0f, 1e-3f);
    EXPECT_LT(camera.Position().z, car.z - 4.0f);  // the car faces +Z, the camera is behind it
    EXPECT_GT(camera.Position().y, pivot.y);       // and looks down on it
}

TEST_F(CameraView, ObstacleOnTheMaskPullsTheCameraIn) {
    constexpr int kWallLayer = 9;
    SceneObject& wall = world_.CreateObject("Wall");
    wall.SetLayer(kWallLayer);
    wall.GetTransform().SetPosition({0.0f, 2.0f, -3.5f});
    wall.AddComponent<BoxCollider>(glm::vec3(20.0f, 10.0f, 0.2f));
    BuildSeat(1);
    Frames(120);
    const glm::vec3 pivot = CarObject(0).GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(glm::distance(Seat().GetTransform().Position(), pivot), 5.0f, 1e-3f);  // empty mask: no block

    // The mask holds one bit per layer. The wall's near face is at z = -3.4, and along a line
    // rising at 20° that is about 3.6 from the pivot, hence the bounds of 3 and 4.
    Seat().lineOfSightMask = 1u << kWallLayer;
    Frames(1);
    const float pulledIn = glm::distance(Seat().GetTransform().Position(), pivot);
    EXPECT_LT(pulledIn, 4.0f);
    EXPECT_GT(pulledIn, 3.0f);

    // Nothing of an undrawn run is seen or heard: it casts no ray and keeps the full distance.
    world_.Context().SetDrawn(false);
    Frames(1);
    EXPECT_NEAR(glm::distance(Seat().GetTransform().Position(), pivot), 5.0f, 1e-3f);
    world_.Context().SetDrawn(true);
}

TEST_F(CameraView, ResetAtMostOnceEveryTwoSeconds) {
    BuildSeat(1);
    Frames(30);
    RigidBody& body = *CarObject(0).GetComponent<RigidBody>();
    body.SetVelocity({0.0f, 0.0f, 6.0f});
    Seat().RestCar();
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(Seat().restTime, 2.0f);

    // The new velocity serves as a probe: a reset would zero it, so finding it unchanged shows the
    // second call was refused with about one second left.
    Frames(60);  // one second later
    EXPECT_NEAR(Seat().restTime, 1.0f, 0.02f);
    body.SetVelocity({0.0f, 0.0f, 6.0f});
    Seat().RestCar();
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f, 0.0f, 6.0f));

    // One frame more than the remaining second absorbs rounding. The exact zero shows that the
    // countdown stops there and does not go negative.
    Frames(61);
    EXPECT_EQ(Seat().restTime, 0.0f);
    input_->Queue(InputEvent::KeyDown(Key::G));  // the keyboard reset, once allowed again
    Frames(1);
    EXPECT_NEAR(Seat().restTime, 2.0f - kFrame, 1e-5);  // counted down in the same frame
}

TEST_F(CameraView, ResetHoldOffIsFrozenWithTime) {
    BuildSeat(1);
    Seat().RestCar();
    // Two seconds' worth of frames would use up the whole hold-off if it counted frames instead of
    // time.
    for (int i = 0; i < 120; ++i) FrozenFrame();
    EXPECT_EQ(Seat().restTime, 2.0f);
}

TEST_F(CameraView, ResetStandsTheCarUprightFacingTheCameraYaw) {
    BuildSeat(1);
    Frames(10);
    Seat().GetTransform().SetEulerAngles({15.0f, 90.0f, 0.0f});
    CarObject(0).GetTransform().SetEulerAngles({0.0f, 30.0f, 170.0f});  // on its roof
    Seat().RestCar();
    Frames(1);
    const glm::vec3 euler = QuatToEuler(CarObject(0).GetComponent<RigidBody>()->Rotation());
    // DeltaAngle takes the shorter way round, so a tilt reported as 359° counts as 1° off and not
    // as 359°.
    EXPECT_NEAR(DeltaAngle(euler.z, 0.0f), 0.0f, 2.0f);
    EXPECT_NEAR(DeltaAngle(euler.x, 0.0f), 0.0f, 2.0f);
    EXPECT_GT(CarObject(0).GetComponent<RigidBody>()->Velocity().y, 0.0f);  // lifted
}

TEST_F(CameraView, FollowedCarCyclesThroughTheList) {
    BuildSeat(3);
    std::vector<const SceneObject*> followed;
    // The seat starts on car 0, so the first switch already leads to car 1, and the fourth call
    // shows that the cycle goes on after wrapping.
    for (int i = 0; i < 4; ++i) {
        Seat().CarViewSwitch();
        followed.push_back(Seat().target.Get());
    }
    EXPECT_EQ(followed, (std::vector<const SceneObject*>{&CarObject(1), &CarObject(2), &CarObject(0), &CarObject(1)}));
}

TEST_F(CameraView, EmptyCarListKeepsTheTarget) {
    BuildSeat(1);
    Seat().Cars_.clear();
    Seat().CarViewSwitch();
    EXPECT_EQ(Seat().target.Get(), &CarObject(0));
}

}  // namespace
}  // namespace gf::test
