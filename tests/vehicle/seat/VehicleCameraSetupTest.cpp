/*
 * Checks what the vehicle camera settles during its first frame: the car it follows, the control
 * mode, the throttle mode and the ads object. Most tests follow one order: write choices into the
 * store or GameManager, call BuildSeat, then inspect the car, the camera and the HUD. Later calls
 * and button clicks show which effects belong to the camera's operations and which to the HUD.
 */
#include "vehicle/seat/SeatFixture.h"

#include "content/hud/GameplayHud.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ui/PointerDriver.h"

namespace gf::test {
namespace {

using VehicleCameraSetup = SeatFixture;

// One row of the control-mode table: the stored and in-memory choices going in, then the mode and
// the common value expected after set-up.
struct ControlChoice {
    int stored;
    int inMemory;
    ControlMode mode;
    int afterwards;  ///< both values after set-up
};

// A class of its own is needed because TEST_P takes its rows through WithParamInterface, which the
// plain fixture lacks.
class ControlModeChoice : public SeatFixture, public testing::WithParamInterface<ControlChoice> {};

// The two choices combine like a logical AND, and set-up writes the result back to both places.
// With 1 stored and 0 in memory, the car gets touch control and both values become 0. The steering
// buttons are shown for touch only.
TEST_P(ControlModeChoice, TiltOnlyWhenStoredAndInMemoryChoicesAreBothTilt) {
    const ControlChoice& c = GetParam();
    WriteKey(store_, keys::kControlsId, c.stored);
    GameManager::Instance(context_).Controls_Id = c.inMemory;
    BuildSeat(1);
    EXPECT_EQ(Car(0).controlMode, c.mode);
    EXPECT_EQ(ReadKey(store_, keys::kControlsId), c.afterwards);
    EXPECT_EQ(GameManager::Instance(context_).Controls_Id, c.afterwards);
    const bool steeringShown = c.mode == ControlMode::touch;
    EXPECT_EQ(Shown(hud::kSteerLeft), steeringShown);
    EXPECT_EQ(Shown(hud::kSteerRight), steeringShown);
}

INSTANTIATE_TEST_SUITE_P(StoredAndInMemory, ControlModeChoice,
                         testing::Values(ControlChoice{1, 0, ControlMode::touch, 0},  // first race after a restart
                                         ControlChoice{1, 1, ControlMode::Accelrometer_, 1},
                                         ControlChoice{0, 1, ControlMode::touch, 0},
                                         ControlChoice{0, 0, ControlMode::touch, 0}));

TEST_F(VehicleCameraSetup, AttachesToTheSelectedCarAndMarksTheGameAsPlayed) {
    // Car_Id is a zero-based index, so 1 selects the second car built.
    GameManager::Instance(context_).Car_Id = 1;
    BuildSeat(2);
    EXPECT_EQ(Seat().target.Get(), &CarObject(1));
    EXPECT_EQ(Seat().carScript.Get(), &Car(1));
    EXPECT_EQ(Seat().cameraSwitchView.size(), Car(1).carSetting.cameraSwitchView.size());
    EXPECT_EQ(Car(1).controlMode, ControlMode::touch);
    EXPECT_EQ(Car(0).controlMode, ControlMode::touch);  // the builder's choice, untouched
    EXPECT_EQ(ReadKey(store_, keys::kIsPlayedOnce), 1);
}

TEST_F(VehicleCameraSetup, MissingPlayerCarLeavesTheCameraIdle) {
    // Two cars give indices 0 and 1, so 7 selects none and the target stays empty.
    GameManager::Instance(context_).Car_Id = 7;
    BuildSeat(2);
    EXPECT_FALSE(Seat().target);
    const glm::vec3 before = Seat().GetTransform().Position();
    // Ten further frames show that the camera stays still after set-up too, not only during it.
    Frames(10);
    EXPECT_EQ(Seat().GetTransform().Position(), before);
    Seat().Fire_Down();  // no car to send to: nothing happens
    EXPECT_TRUE(CarLog(0).received.empty());
}

TEST_F(VehicleCameraSetup, AutomaticThrottleAtStartShowsOnlyTheButtonThatTurnsItOff) {
    GameManager::Instance(context_).Race_status = 1;
    BuildSeat(1);
    EXPECT_EQ(Car(0).accelFwd, 1.0f);
    EXPECT_TRUE(Car(0).Auto_Race);
    EXPECT_FALSE(Shown(hud::kAutoOn));
    EXPECT_FALSE(Shown(hud::kThrottle));
    EXPECT_TRUE(Shown(hud::kAutoOff));
}

TEST_F(VehicleCameraSetup, ManualThrottleAtStartShowsThePedalAndTheButtonThatTurnsAutomaticOn) {
    GameManager::Instance(context_).Race_status = 0;
    BuildSeat(1);
    EXPECT_EQ(Car(0).accelFwd, 0.0f);
    EXPECT_FALSE(Car(0).Auto_Race);
    EXPECT_TRUE(Shown(hud::kAutoOn));
    EXPECT_TRUE(Shown(hud::kThrottle));
    EXPECT_FALSE(Shown(hud::kAutoOff));
}

// Only 0 and 1 select a throttle mode. A value of 5 is kept as it is, and neither button is
// hidden, unlike in the two tests above.
TEST_F(VehicleCameraSetup, UnknownThrottleChoiceChangesNothing) {
    GameManager::Instance(context_).Race_status = 5;
    BuildSeat(1);
    EXPECT_EQ(GameManager::Instance(context_).Race_status, 5);
    EXPECT_FALSE(Car(0).Auto_Race);
    EXPECT_TRUE(Shown(hud::kAutoOn));
    EXPECT_TRUE(Shown(hud::kAutoOff));  // both as built
}

TEST_F(VehicleCameraSetup, AutoThrottleOperationsLeaveButtonsAloneAndTheHudPairSwapsThem) {
    BuildSeat(1);
    Seat().Auto_Accel_ON();
    EXPECT_EQ(GameManager::Instance(context_).Race_status, 1);
    EXPECT_TRUE(Shown(hud::kAutoOn));  // the operation itself shows and hides nothing

    PointerDriver pointers(world_);
    // Clicking the HUD button both switches the throttle and swaps the controls, whereas the
    // direct call above changed only the mode.
    ASSERT_TRUE(pointers.Click(hud::kAutoOn));
    Frames(1);
    EXPECT_TRUE(Car(0).Auto_Race);
    EXPECT_FALSE(Shown(hud::kAutoOn));
    EXPECT_FALSE(Shown(hud::kThrottle));
    EXPECT_TRUE(Shown(hud::kAutoOff));

    // The way back also releases the throttle: accelFwd returns to 0 and Race_status to 0.
    ASSERT_TRUE(pointers.Click(hud::kAutoOff));
    Frames(1);
    EXPECT_FALSE(Car(0).Auto_Race);
    EXPECT_EQ(Car(0).accelFwd, 0.0f);
    EXPECT_EQ(GameManager::Instance(context_).Race_status, 0);
    EXPECT_TRUE(Shown(hud::kAutoOn));
    EXPECT_TRUE(Shown(hud::kThrottle));
}

TEST_F(VehicleCameraSetup, NativeAdsSendOnlyForZeroAndOne) {
    // The ads object has to exist before BuildSeat, since the camera looks it up by name during
    // set-up.
    SceneObject& ads = world_.CreateObject(kAdsObjectName);
    SeatMessageLog& log = ads.AddComponent<SeatMessageLog>();
    BuildSeat(1);
    ASSERT_EQ(Seat().ads.Get(), &ads);  // found by name at set-up
    // Values on either side of the valid pair are tried first, so the log must still be empty
    // before 1 and 0 are sent.
    Seat()._NativeAds(2);
    Seat()._NativeAds(-1);
    EXPECT_TRUE(log.received.empty());
    Seat()._NativeAds(1);
    Seat()._NativeAds(0);
    // Comparing the whole list checks the order and that each call sends exactly one message: 1
    // shows, 0 hides.
    EXPECT_EQ(log.received, (std::vector<std::string>{"showNativeAd", "hideNativeAd"}));
}

TEST_F(VehicleCameraSetup, NativeAdsWithoutAnAdsObjectDoNothing) {
    BuildSeat(1);
    EXPECT_FALSE(Seat().ads);
    Seat()._NativeAds(1);  // must not crash
}

}  // namespace
}  // namespace gf::test
