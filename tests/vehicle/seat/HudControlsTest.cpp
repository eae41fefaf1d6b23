/*
 * Drives the on-screen controls through simulated pointers and checks what reaches the cars. Held
 * controls write driving inputs into the followed car and clear them on release, and several can
 * be held at once. Weapon controls send named messages to the player's selected car instead. A
 * frame has to run after each press or release before its effect can be read.
 */
#include "vehicle/seat/SeatFixture.h"

#include <gmock/gmock.h>

#include <functional>

#include "content/hud/GameplayHud.h"
#include "core/GameManager.h"
#include "platform/math/Rotation.h"
#include "platform/ui/PointerDriver.h"

namespace gf::test {
namespace {

class HudControls : public SeatFixture {
protected:
    void SetUp() override { BuildSeat(2); }

    PointerDriver pointers_{world_};
};

TEST_F(HudControls, ThrottleAndRightSteeringHeldByTwoPointersDriveForwardAndRight) {
    Frames(30);  // settle on the springs
    const glm::vec3 start = CarObject(0).GetTransform().Position();
    ASSERT_TRUE(pointers_.Press(hud::kThrottle));
    ASSERT_TRUE(pointers_.Press(hud::kSteerRight));
    Frames(1);
    EXPECT_EQ(Car(0).accelFwd, 1.0f);
    EXPECT_EQ(Car(0).steerAmount, 1.0f);

    Frames(60);
    const glm::vec3 moved = CarObject(0).GetTransform().Position() - start;
    EXPECT_GT(moved.z, 3.0f);  // the car starts facing +Z
    EXPECT_GT(moved.x, 1.0f);  // and turns toward +X, its right
    const float heading = QuatToEuler(CarObject(0).GetTransform().Rotation()).y;
    // The range pins the direction as well as the amount: a left turn would read as a negative
    // angle or as one just under 360°, and both fall outside it.
    EXPECT_GT(heading, 20.0f);
    EXPECT_LT(heading, 180.0f);
    EXPECT_GT(Car(0).speed, 20.0f);

    ASSERT_TRUE(pointers_.Release(hud::kSteerRight));
    Frames(1);
    EXPECT_EQ(Car(0).steerAmount, 0.0f);
    EXPECT_EQ(Car(0).accelFwd, 1.0f);  // the other finger still holds the throttle
    ASSERT_TRUE(pointers_.Release(hud::kThrottle));
    Frames(1);
    EXPECT_EQ(Car(0).accelFwd, 0.0f);
}

TEST_F(HudControls, HeldControlsWriteWhileHeldAndClearOnRelease) {
    struct Hold {
        const char* path;
        std::function<float()> read;
        float held;
    };
    // The two flags are read as 0 or 1, so that all four controls share one check: the held value
    // after the press and zero after the release.
    const Hold holds[] = {
        {hud::kReverse, [this] { return Car(0).accelBack; }, -1.0f},
        {hud::kSteerLeft, [this] { return Car(0).steerAmount; }, -1.0f},
        {hud::kHandbrake, [this] { return Car(0).brake ? 1.0f : 0.0f; }, 1.0f},
        {hud::kBoost, [this] { return Car(0).shift ? 1.0f : 0.0f; }, 1.0f},
    };
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.path);
        ASSERT_TRUE(pointers_.Press(hold.path));
        Frames(1);
        EXPECT_EQ(hold.read(), hold.held);
        ASSERT_TRUE(pointers_.Release(hold.path));
        Frames(1);
        EXPECT_EQ(hold.read(), 0.0f);
    }
}

TEST_F(HudControls, WeaponControlsBecomeMessagesToThePlayersCar) {
    GameManager::Instance(context_).Car_Id = 1;  // the messages go to the selected car, whichever is followed
    ASSERT_TRUE(pointers_.Press(hud::kFire));
    Frames(1);
    ASSERT_TRUE(pointers_.Release(hud::kFire));
    // The weapon number is the last character of the button's path and comes back as the argument
    // of the message, here Switch_Selective_Weapon 2.
    std::string rayButton = hud::kWeaponPrefix;
    rayButton += '2';
    ASSERT_TRUE(pointers_.Click(rayButton));
    Frames(1);
    Seat().Auto_Shoot();
    EXPECT_EQ(GameManager::Instance(context_).shoot_status, 1);
    Seat().Manual_Shoot();
    EXPECT_EQ(GameManager::Instance(context_).shoot_status, 0);
    Seat().ShootMode_Ai(true);

    const char* const expected[] = {"FireButton_Down", "FireButton_Up", "Switch_Selective_Weapon 2", "ShootAuto",
                                    "ShootWill",       "Reset_Weapons", "Ai_ShootMode true"};
    // The whole log has to match in order and length, so a fire message repeated while the button
    // is held would fail as surely as a missing one.
    EXPECT_THAT(CarLog(1).received, testing::ElementsAreArray(expected));
    EXPECT_TRUE(CarLog(0).received.empty());
}

}  // namespace
}  // namespace gf::test
