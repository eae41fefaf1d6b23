/*
 * Checks the dashboard at two levels: first the pure functions that turn car values into text,
 * colour and needle angle, then the widgets a seat fills from them each frame. Driving values come
 * from the followed car, while race texts come from the record of the player's car, which may be a
 * different one. The race texts stop being copied once the player has finished. Tests that write
 * car values by hand use frozen frames, so that no physics step replaces them before they are
 * shown.
 */
#include "vehicle/seat/SeatFixture.h"

#include <limits>
#include <utility>

#include "content/hud/GameplayHud.h"
#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "vehicle/DashboardReadout.h"

namespace gf::test {
namespace {

struct GearCase {
    bool automatic;
    int gear;
    bool neutral;
    float speed;
    const char* text;
    const char* color;
};

// In an automatic car a forward gear shows its number only above speed 1, so exactly 1.0 still
// reads N. A manual car shows its gear even at rest, unless it is in neutral.
TEST(DashboardReadout, GearTextAndColour) {
    const GearCase cases[] = {
        {true, 1, false, 0.5f, "N", "white"},  // a forward gear at a crawl still reads neutral
        {true, 0, false, 3.0f, "R", "red"},
        {true, 3, false, 3.0f, "3", "green"},
        {true, 1, false, 1.0f, "N", "white"},  // speed must exceed 1
        {true, 0, true, 0.0f, "N", "white"},
        {false, 2, true, 50.0f, "N", "white"},  // manual: neutral wins over the gear
        {false, 4, false, 0.0f, "4", "green"},
        {false, 0, false, 0.0f, "R", "red"},
    };
    for (const GearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.automatic ? "automatic" : "manual") << " gear " << c.gear
                                        << (c.neutral ? " neutral" : "") << " speed " << c.speed);
        const GearReadout readout = ReadGear(c.automatic, c.gear, c.neutral, c.speed);
        EXPECT_EQ(readout.text, c.text);
        EXPECT_EQ(GearColorName(readout.color), c.color);
    }
}

// The needle turns 0.05° per rpm from -105°: 2100 rpm adds 105° and gives 0°. At 5500 the line
// would reach 170° and at -10000 it would reach -605°, so the results are held at 90° and -180°.
TEST(DashboardReadout, NeedleAngleFollowsEngineSpeedUpTo3900) {
    EXPECT_FLOAT_EQ(TachometerAngle(0.0f), -105.0f);
    EXPECT_FLOAT_EQ(TachometerAngle(2100.0f), 0.0f);
    EXPECT_FLOAT_EQ(TachometerAngle(3900.0f), 90.0f);
    EXPECT_FLOAT_EQ(TachometerAngle(5500.0f), 90.0f);
    EXPECT_FLOAT_EQ(TachometerAngle(-10000.0f), -180.0f);
}

TEST(DashboardReadout, SpeedIsTruncatedTowardZero) {
    EXPECT_EQ(SpeedReadout(12.99f), "12");
    EXPECT_EQ(SpeedReadout(0.4f), "0");
    EXPECT_EQ(SpeedReadout(-3.7f), "-3");
    // C++ defines no conversion to int for NaN or for a float beyond its range, so such inputs
    // need answers of their own: 0 for NaN and a ceiling of 1000000000 for huge values.
    EXPECT_EQ(SpeedReadout(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(SpeedReadout(1e30f), "1000000000");
}

using Dashboard = SeatFixture;

TEST_F(Dashboard, WidgetsShowTheFollowedCar) {
    BuildSeat(1);
    VehicleControl& car = Car(0);
    car.speed = 42.7f;
    car.currentGear = 2;
    car.motorRPM = 0.0f;
    FrozenFrame();
    EXPECT_EQ(ObservedText("dashboard/speed"), "42");
    EXPECT_EQ(ObservedText("dashboard/gear"), "2");
    EXPECT_EQ(ObservedText("dashboard/gearColor"), "green");
    EXPECT_DOUBLE_EQ(ObservedNumber("dashboard/needle"), -105.0);
    // The needle image is turned the other way: counter-clockwise by 105° at standstill.
    EXPECT_FLOAT_EQ(world_.FindPath(hud::kNeedle)->GetComponent<Image>()->rotation, 105.0f);

    car.speed = 3.0f;
    car.currentGear = 0;
    car.motorRPM = 4000.0f;
    FrozenFrame();
    EXPECT_EQ(ObservedText("dashboard/gear"), "R");
    EXPECT_EQ(ObservedText("dashboard/gearColor"), "red");
    EXPECT_DOUBLE_EQ(ObservedNumber("dashboard/needle"), 90.0);
    EXPECT_FLOAT_EQ(world_.FindPath(hud::kNeedle)->GetComponent<Image>()->rotation, -90.0f);
}

TEST_F(Dashboard, FieldOfViewWidensWithSpeedBetween60And90) {
    BuildSeat(1);
    // The angle is 60 plus a tenth of the speed, held between 60 and 90: 250 gives 85, 400 would
    // give 100 and is cut to 90, and -50 would give 55 and is raised to 60.
    const std::pair<float, double> cases[] = {
        {0.0f, 60.0}, {100.0f, 70.0}, {250.0f, 85.0}, {400.0f, 90.0}, {-50.0f, 60.0}};
    for (const auto& [speed, fov] : cases) {
        Car(0).speed = speed;
        FrozenFrame();
        EXPECT_NEAR(ObservedNumber("camera/fieldOfView"), fov, 1e-4) << "speed " << speed;
    }
}

TEST_F(Dashboard, RaceTextsCopyThePlayerCarsRecordUntilThePlayerFinishes) {
    // Makes car 1 the player's, so its record is the one shown although the seat has two.
    GameManager::Instance(context_).Car_Id = 1;
    BuildSeat(2);
    EXPECT_EQ(ObservedText("dashboard/position"), "1");  // the record's initial values
    EXPECT_EQ(ObservedText("dashboard/lap"), "0");

    Car_Rank_Manager& record = Rank(1);
    record.Rank = 3;
    record.Total_AIcars_inRace = 5;
    record.lap = 2;
    record.t_lap = 4;
    Rank(0).Rank = 4;  // another car's record is not shown
    Frames(1);
    EXPECT_EQ(ObservedText("dashboard/position"), "3");
    EXPECT_EQ(ObservedText("dashboard/total"), "5");
    EXPECT_EQ(ObservedText("dashboard/lap"), "2");
    EXPECT_EQ(ObservedText("dashboard/totalLaps"), "4");
    EXPECT_EQ(Seat().Car_Rank, 3);

    // The finish writes the final position into the text itself; the dashboard leaves it.
    GameManager::Instance(context_).IsPlayerFinish = true;
    Seat().RankText->text = "2";
    // Both fields now differ from what is on screen, so a dashboard that still copied them would
    // show position 1 and lap 3.
    record.Rank = 1;
    record.lap = 3;
    Frames(1);
    EXPECT_EQ(ObservedText("dashboard/position"), "2");
    EXPECT_EQ(ObservedText("dashboard/lap"), "2");
}

TEST_F(Dashboard, RaceTextsFollowThePlayerCarWhileTheViewFollowsAnother) {
    BuildSeat(2);
    Rank(0).Rank = 2;
    // Moves only the view to car 1. The speed must then come from car 1 while the position still
    // comes from car 0, the player's car.
    Seat().CarViewSwitch();
    Car(1).speed = 77.0f;
    FrozenFrame();
    EXPECT_EQ(Seat().target.Get(), &CarObject(1));
    EXPECT_EQ(ObservedText("dashboard/speed"), "77");
    EXPECT_EQ(ObservedText("dashboard/position"), "2");
}

}  // namespace
}  // namespace gf::test
