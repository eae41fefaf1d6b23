/*
 * Crosses checkpoints, start lines and finish lines with a player's and an AI car and checks the
 * lap counters, checkpoint numbers, distance and finished state that result. BothCars builds the
 * pair and runs their start frame; Cross then turns a string of letters into trigger entries, so a
 * case reads as a sequence of crossings. A line that has counted does not count again until the
 * other line is crossed. The last tests cover the barrier messages and the values published for
 * each car.
 */
#include <string>

#include "race/progress/ProgressFixture.h"

namespace gf::test {
namespace {

// Lap counting and checkpoint numbering are shared by the player's and the AI cars' trackers;
// each case runs on both.
class LapCounting : public ProgressFixture {
protected:
    // Each call adds a new pair, so a case begins with unused counters while the cars of earlier
    // cases stay in the world. The player comes first; callers rely on that when they index the
    // result.
    std::vector<RaceProgress*> BothCars(int totalLaps) {
        RaceProgress* player = AddPlayer(totalLaps).progress;
        RaceProgress* ai = AddAi(totalLaps).progress;
        Frames();
        return {player, ai};
    }

    /// Crosses the lines in order: 'S' start, 'F' finish.
    void Cross(RaceProgress& car, const std::string& crossings) {
        // Each crossing gets a trigger object of its own, so counting once per lap cannot rest on
        // recognising the same collider.
        for (char line : crossings) Enter(car, Trigger(line == 'S' ? "Start" : "Finish"));
    }
};

struct LapCase {
    const char* crossings;
    int lapInProgress;
    int lapRemaining;
};

TEST_F(LapCounting, EachLineCountsOncePerLap) {
    // With three laps, "SFFS" runs: start makes lap 1, finish leaves 2, the second finish is
    // ignored, start makes lap 2. "FSSF" shows that either line may come first.
    const LapCase cases[] = {
        {"FF", 0, 2},  // a second finish crossing without the start line changes nothing
        {"SS", 1, 3},  // likewise a second start crossing
        {"SFSF", 2, 1}, {"SFFS", 2, 2}, {"FSSF", 1, 1}, {"SFSFSS", 3, 1},
    };
    for (const LapCase& c : cases) {
        for (RaceProgress* car : BothCars(3)) {
            SCOPED_TRACE(std::string(c.crossings) + " on " + car->Object().Name());
            Cross(*car, c.crossings);
            EXPECT_EQ(car->Lap_InProgress, c.lapInProgress);
            EXPECT_EQ(car->Lap_Remaining, c.lapRemaining);
        }
    }
}

TEST_F(LapCounting, CheckPointSetsItsNumberAndTheNextOneWrapsAfter14) {
    const struct {
        int checkVal;
        int next;
    } cases[] = {{1, 2}, {13, 14}, {14, 1}, {15, 1}, {40, 1}};
    // The entered number is kept as it is, even 40, but the next one must stay within the 14
    // checkpoints that have an object, so everything from 14 up leads to 1.
    for (const auto& c : cases) {
        for (RaceProgress* car : BothCars(3)) {
            SCOPED_TRACE(std::to_string(c.checkVal) + " on " + car->Object().Name());
            EnterCheckPoint(*car, c.checkVal);
            EXPECT_EQ(car->CheckPointId(), c.checkVal);
            EXPECT_EQ(car->Next_checkpoint_ID, c.next);
            ASSERT_TRUE(car->checkScript);
            EXPECT_EQ(car->checkScript->Check_Val, c.checkVal);
        }
    }
}

TEST_F(LapCounting, TheCheckPointEnteredLastWinsEvenBackwards) {
    for (RaceProgress* car : BothCars(3)) {
        EnterCheckPoint(*car, 7);
        EnterCheckPoint(*car, 5);
        EXPECT_EQ(car->CheckPointId(), 5);
        EXPECT_EQ(car->Next_checkpoint_ID, 6);
    }
}

TEST_F(LapCounting, CheckPointWithoutNumberClearsTheScriptOnly) {
    for (RaceProgress* car : BothCars(3)) {
        EnterCheckPoint(*car, 6);
        // Without a number the trigger carries no CheckPoint_Script, so there is nothing to read a
        // new number from and the old 6 and 7 must survive.
        Enter(*car, Trigger("CheckPoint"));
        EXPECT_FALSE(car->checkScript);
        EXPECT_EQ(car->CheckPointId(), 6);
        EXPECT_EQ(car->Next_checkpoint_ID, 7);
    }
}

TEST_F(LapCounting, MidRaceFinishRestartsCheckPoint14At1Only) {
    const struct {
        int before;
        int after;
    } cases[] = {{14, 1}, {13, 13}};
    for (const auto& c : cases) {
        for (RaceProgress* car : BothCars(3)) {
            SCOPED_TRACE(std::to_string(c.before) + " on " + car->Object().Name());
            EnterCheckPoint(*car, c.before);
            // Two laps remain after this crossing, so it is not the final finish.
            Cross(*car, "F");
            EXPECT_EQ(car->CheckPointId(), c.after);
            EXPECT_FALSE(car->Finished());
        }
    }
}

TEST_F(LapCounting, ZeroOrOneLapEndsAtTheFirstCountedFinish) {
    for (int laps : {0, 1}) {
        for (RaceProgress* car : BothCars(laps)) {
            SCOPED_TRACE(std::to_string(laps) + " laps on " + car->Object().Name());
            Cross(*car, "F");
            EXPECT_TRUE(car->Finished());
        }
    }
}

TEST_F(LapCounting, DistanceFollowsTheExpectedCheckPointEveryFrame) {
    for (RaceProgress* car : BothCars(3)) {
        car->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        // The distance is refreshed by a frame, not by entering a checkpoint, so a frame has to
        // run before each check.
        Frames();
        EXPECT_FLOAT_EQ(car->distance, 15.0f);  // checkpoint 1 at z = 20
        EnterCheckPoint(*car, 14);
        Frames();
        EXPECT_FLOAT_EQ(car->distance, 15.0f);  // 1 again after 14
        // Checkpoint 3 is now expected, at z = 60, and the car stands at 5.
        EnterCheckPoint(*car, 2);
        Frames();
        EXPECT_FLOAT_EQ(car->distance, 55.0f);
    }
}

TEST_F(LapCounting, StartLineRaisesTheBarrierForEveryCarFinishLineLowersItForThePlayerOnly) {
    const std::vector<RaceProgress*> cars = BothCars(3);
    Cross(*cars[0], "SF");
    EXPECT_EQ(barrierInbox_->received, (std::vector<std::string>{"Enable_Barirrier", "Disable_Barirrier"}));
    // Both cars send to the same inbox; clearing it leaves only what the AI car sends.
    barrierInbox_->received.clear();
    Cross(*cars[1], "SF");
    EXPECT_EQ(barrierInbox_->received, (std::vector<std::string>{"Enable_Barirrier"}));
}

TEST_F(LapCounting, ProgressIsObservablePerCar) {
    const std::vector<RaceProgress*> cars = BothCars(2);
    Cross(*cars[1], "S");
    EnterCheckPoint(*cars[1], 4);
    // The number 4 is not restarted by this finish, since only 14 is. No frame runs afterwards, so
    // the observed values must be current without one.
    Cross(*cars[1], "F");
    EXPECT_EQ(Observed("cars/Ai/laps"), 1);
    EXPECT_EQ(Observed("cars/Ai/lapsRemaining"), 1);
    EXPECT_EQ(Observed("cars/Ai/checkpoint"), 4);
    EXPECT_EQ(Observed("cars/Ai/nextCheckpoint"), 5);
    EXPECT_EQ(Observed("cars/Ai/finished"), 0);
    EXPECT_EQ(Observed("cars/PlayerCar/laps"), 0);
}

}  // namespace
}  // namespace gf::test
