/*
 * Checks how an AI driver reacts to nearby cars, first as a pure calculation and then through the
 * component on a car. The first tests hand AvoidOtherCars a driver state and a list of other cars,
 * and read back the side, the path offset and the slowdown factor. The AiTraffic tests place real
 * objects in a world, run one step and look at the steering that reaches the VehicleControl.
 * Negative offsets and negative steering both mean left.
 */
#include <vector>

#include "core/GameLayers.h"
#include "platform/scene/World.h"
#include "race/AiAvoidance.h"
#include "race/VehicleAiControl.h"
#include "vehicle/VehicleControl.h"

namespace gf::test {
namespace {

// Handed to AvoidOtherCars as its side step and used as the least offset that counts as a pass.
constexpr float kSideStep = 3.0f;

/// A car at the origin facing +z at `metresPerSecond`.
AiCarState Driver(float metresPerSecond) {
    AiCarState car;
    car.velocity = {0.0f, 0.0f, metresPerSecond};
    // The car's speed reading is on a larger scale than its velocity, the same one as topSpeed: 30
    // metres per second reads 81 of 200.
    car.speed = metresPerSecond * 2.7f;
    car.topSpeed = 200.0f;
    return car;
}

// Height comes last and defaults to road level because only the car on the bridge needs it.
AiOtherCar At(float x, float z, float metresPerSecond, float y = 0.0f) {
    return {{x, y, z}, {0.0f, 0.0f, metresPerSecond}};
}

TEST(AiAvoidance, ACarAheadThatIsClosedOnIsPassedOnTheFreeSideAndLiftedForWhenNear) {
    // What counts is the time to close the gap, not the distance alone. At 30 against 15, a car 35
    // away is 35 / 15 = 2.3 seconds off and gets a pass; at 20 against 15, one 44 away is 44 / 5 =
    // 8.8 seconds off and is left alone.
    const struct {
        const char* what;
        float mySpeed;
        std::vector<AiOtherCar> others;
        bool active;
        float offsetSign;  // +1 right, −1 left, 0 none
        // The two bounds bracket the factor on the driver's own speed. 1.01 and 1.0 mean no lift;
        // 0.51 and 0.49 mean half speed, which at 30 matches a car doing 15.
        float slowdownBelow;
        float slowdownAtLeast;
    } cases[] = {
        {"nobody about", 30.0f, {}, false, 0.0f, 1.01f, 1.0f},
        {"slower car far ahead on its right: pass left, no lift yet",
         30.0f,
         {At(0.5f, 35.0f, 15.0f)},
         true,
         -1.0f,
         1.01f,
         1.0f},
        {"slower car far ahead on its left: pass right", 30.0f, {At(-0.5f, 35.0f, 15.0f)}, true, 1.0f, 1.01f, 1.0f},
        {"slower car at the minimum gap: down to its speed", 30.0f, {At(0.5f, 8.6f, 15.0f)}, true, -1.0f, 0.51f, 0.49f},
        {"inside the minimum gap: below its speed, to open it",
         30.0f,
         {At(0.5f, 6.0f, 15.0f)},
         true,
         -1.0f,
         0.49f,
         0.3f},
        {"faster car ahead: nothing to do", 30.0f, {At(0.0f, 10.0f, 35.0f)}, false, 0.0f, 1.01f, 1.0f},
        {"slower car out of the lane", 30.0f, {At(4.0f, 20.0f, 10.0f)}, false, 0.0f, 1.01f, 1.0f},
        {"slower car on the bridge above", 30.0f, {At(0.0f, 20.0f, 0.0f, 6.0f)}, false, 0.0f, 1.01f, 1.0f},
        {"car behind", 30.0f, {At(0.0f, -10.0f, 40.0f)}, false, 0.0f, 1.01f, 1.0f},
        {"slower car too far to reach within the horizon", 20.0f, {At(0.0f, 44.0f, 15.0f)}, false, 0.0f, 1.01f, 1.0f},
        {"its left taken by a car alongside: pass right instead",
         30.0f,
         {At(0.5f, 30.0f, 15.0f), At(-3.0f, 0.0f, 30.0f)},
         true,
         1.0f,
         1.01f,
         0.0f},
        {"both sides taken near the minimum gap: hold the line and lift",
         30.0f,
         {At(0.0f, 9.0f, 15.0f), At(-3.0f, 12.0f, 30.0f), At(3.0f, 12.0f, 30.0f)},
         true,
         0.0f,
         0.6f,
         0.45f},
        {"a car alongside leaning in from the right: move left, keep speed",
         30.0f,
         {At(2.8f, 1.0f, 30.0f)},
         true,
         -1.0f,
         1.01f,
         1.0f},
        {"a car alongside half a length ahead, half a lane over: give way",
         30.0f,
         {At(1.6f, 2.0f, 28.0f)},
         true,
         -1.0f,
         0.8f,
         0.6f},
        {"moving off behind a standing car: steer round it", 0.5f, {At(0.0f, 7.0f, 0.0f)}, true, -1.0f, 1.01f, 0.0f},
    };
    for (const auto& c : cases) {
        const AiAvoidance a = AvoidOtherCars(Driver(c.mySpeed), c.others, kSideStep);
        EXPECT_EQ(a.active, c.active) << c.what;
        // Without avoidance the offset and slowdown are not compared, so the bounds in those rows
        // have no effect.
        if (!a.active) continue;
        // A row with sign 0 expects the driver to hold its line. It needs its own check, as
        // multiplying by 0 below could never reach kSideStep.
        if (c.offsetSign == 0.0f) {
            EXPECT_FALSE(a.sideChosen) << c.what;
        } else {
            EXPECT_TRUE(a.sideChosen) << c.what;
            // Multiplying by the sign tests side and size at once: -3.5 with sign -1 gives 3.5 and
            // passes, while +3.5 gives -3.5 and fails.
            EXPECT_GE(a.pathOffset * c.offsetSign, kSideStep) << c.what;
        }
        EXPECT_LT(a.slowdown, c.slowdownBelow) << c.what;
        EXPECT_GE(a.slowdown, c.slowdownAtLeast) << c.what;
    }
}

// The other car is slightly to the right, so the pass goes left and a wider one is a smaller
// number. The gap closes at 25 metres per second, leaving 2 seconds from 50 away but 0.6 from 15.
// The near offset has to lie between -7.5 and -6, with a little room for float rounding.
TEST(AiAvoidance, ThePassAimsWiderTheNearerTheCarIs) {
    const float far = AvoidOtherCars(Driver(30.0f), std::vector{At(0.5f, 50.0f, 5.0f)}, kSideStep).pathOffset;
    const float near = AvoidOtherCars(Driver(30.0f), std::vector{At(0.5f, 15.0f, 5.0f)}, kSideStep).pathOffset;
    EXPECT_LT(near, far);
    EXPECT_LE(near, -2.0f * kSideStep);
    EXPECT_GE(near, -2.5f * kSideStep - 1e-4f);
}

// --- The driver on a car ------------------------------------------------------------------

/// Two parked cars (controllers without wheels), one driven: its aim moves off a car ahead.
class AiTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& car = world_.CreateObject("AiCar");
        car_ = &car.AddComponent<VehicleControl>();
        driver_ = &car.AddComponent<VehiclAIControl>();
        driver_->m_LateralWanderDistance = 0.0f;  // the straight line unless a car is in the way
        driver_->m_AvoidShiftRate = 1000.0f;      // the whole shift in one step
        SceneObject& target = world_.CreateObject("Target");
        // Straight ahead of the driver, so with wander off any steering comes from avoidance.
        target.GetTransform().SetPosition({0.0f, 0.0f, 60.0f});
        driver_->SetTarget(Ref<SceneObject>(target));
        other_ = &world_.CreateObject("Other");
        other_->AddComponent<VehicleControl>();
        // Close ahead and a little to the right of the line to the target, which makes left the
        // side to pass on.
        other_->GetTransform().SetPosition({0.3f, 0.0f, 7.0f});
    }
    // Reads what the driver stored on its car during a single frame; the car itself does not move.
    float SteeringAfterAStep() {
        world_.RunFrame(0.02);
        return car_->Ai_Steering;
    }

    World world_;
    VehicleControl* car_ = nullptr;
    VehiclAIControl* driver_ = nullptr;
    SceneObject* other_ = nullptr;
};

// Left is expected because the other car sits at x = 0.3.
TEST_F(AiTraffic, TheDriverAimsPastACarInTheWay) { EXPECT_LT(SteeringAfterAStep(), -0.05f); }

TEST_F(AiTraffic, ARetiredCarOrADriverToldToIgnoreTrafficDrivesStraightOn) {
    other_->SetLayer(layers::kRetiredCar);
    EXPECT_NEAR(SteeringAfterAStep(), 0.0f, 1e-5f);
    // Back to a layer that is avoided, so the second straight result can come only from the
    // driver's own switch.
    other_->SetLayer(layers::kAiCar);
    driver_->m_AvoidOtherCars = false;
    EXPECT_NEAR(SteeringAfterAStep(), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace gf::test
