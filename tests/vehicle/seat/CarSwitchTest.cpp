/*
 * Checks that choosing a car by index hands over control, camera target and viewpoints together.
 * An index outside the list still takes control from every car but leaves the camera as it was.
 * The dashboard reads its values from whichever car is followed after the switch.
 */
#include "vehicle/seat/SeatFixture.h"

#include "vehicle/CarSwitch.h"

namespace gf::test {
namespace {

class CarSwitchTest : public SeatFixture {
protected:
    // Every car starts under control and the camera starts in view 2. That way both a change and
    // the lack of one are visible, as neither matches the state after a successful switch.
    void SetUp() override {
        BuildSeat(3);
        SceneObject& object = world_.CreateObject("CarSwitch");
        carSwitch_ = &object.AddComponent<CarSwitch>();
        carSwitch_->Cars = cars_;
        carSwitch_->MyCamera = &Seat().Object();
        for (int i = 0; i < 3; ++i) Car(i).activeControl = true;
        Seat().Switch = 2;
    }

    CarSwitch* carSwitch_ = nullptr;
};

TEST_F(CarSwitchTest, ChosenCarIsDrivenAndFollowedInChaseView) {
    carSwitch_->CurrentCarActive(1);
    EXPECT_FALSE(Car(0).activeControl);
    EXPECT_TRUE(Car(1).activeControl);
    EXPECT_FALSE(Car(2).activeControl);
    EXPECT_EQ(Seat().target.Get(), &CarObject(1));
    EXPECT_EQ(Seat().Switch, 0);
    ASSERT_EQ(Seat().cameraSwitchView.size(), 2u);
    EXPECT_EQ(Seat().cameraSwitchView[0].Get(), Car(1).carSetting.cameraSwitchView[0].Get());
    // The reset still acts on the car chosen when the scene started.
    EXPECT_EQ(Seat().myRigidbody.Get(), CarObject(0).GetComponent<RigidBody>());
}

TEST_F(CarSwitchTest, IndexOutsideTheListLeavesEveryCarWithoutControlAndTheCameraAlone) {
    for (int outside : {5, -1}) {
        SCOPED_TRACE(outside);
        for (int i = 0; i < 3; ++i) Car(i).activeControl = true;
        carSwitch_->CurrentCarActive(outside);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Car(i).activeControl) << "car " << i;
        EXPECT_EQ(Seat().target.Get(), &CarObject(0));
        EXPECT_EQ(Seat().Switch, 2);
    }
}

TEST_F(CarSwitchTest, DashboardFollowsTheNewCar) {
    carSwitch_->CurrentCarActive(2);
    Car(2).speed = 64.0f;
    // The frame runs with time frozen, so the speed written by hand is still there when the
    // dashboard reads it.
    FrozenFrame();
    EXPECT_EQ(ObservedText("dashboard/speed"), "64");
}

}  // namespace
}  // namespace gf::test
