/*
 * Tests the rule that decides whether an opponent is ahead, first on plain values and then through
 * the live ranking that fills the player's record. Most ranking tests write lap and checkpoint
 * numbers straight into the trackers, run a frame and read the record, where Rank is one more than
 * the number of opponents counted ahead. Two tests send cars over the finish and start lines,
 * because number and lap change there at different moments. Once isRank is set the record no
 * longer changes.
 */
#include <string>

#include "race/RaceRanking.h"
#include "race/progress/ProgressFixture.h"

namespace gf::test {
namespace {

TEST(OpponentAhead, ComparesCheckPointsWithinALapLapsAcrossAndDistancesOnTheSameNumber) {
    // Each value holds lap, checkpoint number and distance. With equal numbers the distance alone
    // decides, even against a car a lap up, and a tie is not ahead. With different numbers the
    // higher lap leads, then the higher number, and the distance has no say: 15 beats 14 although
    // it is 200 away against 1.
    const struct {
        const char* what;
        RankProgress player;
        RankProgress opponent;
        bool ahead;
    } cases[] = {
        {"player a lap up at checkpoint 1", {3, 1, 50.0f}, {2, 14, 5.0f}, false},
        {"opponent a lap up at a lower checkpoint", {2, 9, 50.0f}, {3, 2, 5.0f}, true},
        {"same lap, opponent one checkpoint on", {2, 6, 1.0f}, {2, 7, 90.0f}, true},
        {"same lap, player one checkpoint on", {2, 7, 90.0f}, {2, 6, 1.0f}, false},
        {"same checkpoint, opponent a lap up but farther", {2, 5, 10.0f}, {3, 5, 20.0f}, false},
        {"same checkpoint, player farther", {2, 5, 20.0f}, {2, 5, 10.0f}, true},
        {"same checkpoint, equal distances", {2, 5, 10.0f}, {2, 5, 10.0f}, false},
        {"finished opponent at 15 ahead of the player at 14", {3, 14, 1.0f}, {3, 15, 200.0f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpponentAhead(c.player, c.opponent), c.ahead) << c.what;
    }
}

class Ranking : public ProgressFixture {
protected:
    /// The player on lap 1 at checkpoint 5 and `opponents` AI cars set by `progress`.
    void Race(int opponents) {
        // The opponents keep their starting values, which place them behind a player on lap 1 at
        // checkpoint 5, so Rank is 1 until a test moves one ahead.
        player_ = &AddPlayer(3, true);
        for (int i = 0; i < opponents; ++i) AddAi(3, "Ai" + std::to_string(i));
        SetProgress(*player_->progress, 1, 5);
        Frames();
    }
    // The two kinds of tracker keep their checkpoint number in different fields, and the casts
    // pick the right one. Next_checkpoint_ID is left alone, so a test that needs it to match must
    // set it itself.
    static void SetProgress(RaceProgress& car, int lap, int checkPoint) {
        car.Lap_InProgress = lap;
        if (auto* player = dynamic_cast<Player_CarCollision*>(&car)) player->P_CheckPoint_Id = checkPoint;
        if (auto* ai = dynamic_cast<AI_CarCollision*>(&car)) ai->E_CheckPoint_Id = checkPoint;
    }
    /// Puts opponent i one checkpoint ahead of the player.
    void PutAhead(int i) { SetProgress(*ais_[i].progress, 1, 6); }

    PlayerRig* player_ = nullptr;
};

TEST_F(Ranking, CountsTheOpponentsAheadAndCopiesTheLapCounters) {
    Race(3);
    PutAhead(0);
    PutAhead(2);
    Frames();
    // Opponents 0 and 2 are ahead, which makes the player third. The total of 4 counts the player
    // too.
    EXPECT_EQ(player_->record->Rank, 3);
    EXPECT_EQ(player_->record->lap, 1);
    EXPECT_EQ(player_->record->t_lap, 3);
    EXPECT_EQ(player_->record->Total_AIcars_inRace, 4);
    EXPECT_EQ(Observed("race/liveRank"), 3);
    ASSERT_GE(player_->record->Ai_Cars.size(), 3u);
    EXPECT_EQ(player_->record->Ai_Cars[2].Get(), &ais_[2].progress->Object());
}

TEST_F(Ranking, EveryOpponentIsComparedHoweverManyRace) {
    Race(5);
    // The last opponent added is the one ahead, so a scan that stopped early would still report
    // rank 1.
    PutAhead(4);
    Frames();
    EXPECT_EQ(player_->record->Total_AIcars_inRace, 6);
    EXPECT_EQ(player_->record->Rank, 2);
    PutAhead(3);
    Frames();
    EXPECT_EQ(player_->record->Rank, 3);
}

TEST_F(Ranking, AnOpponentCrossingTheLineAheadStaysAheadUntilItReachesTheStartLine) {
    // The finish line lies before the start line: between them a car's checkpoint number has
    // restarted at 1 while its lap is not yet counted.
    Race(1);
    SetProgress(*player_->progress, 1, 13);
    SetProgress(*ais_[0].progress, 1, 14);
    Frames();
    ASSERT_EQ(player_->record->Rank, 2);
    // After the finish the opponent stands at lap 1, number 1, which by lap and number alone would
    // fall behind the player's 13. The start line then makes it lap 2. Rank has to stay 2 at both
    // steps.
    for (const char* line : {"Finish", "Start"}) {
        SCOPED_TRACE(line);
        Enter(*ais_[0].progress, Trigger(line));
        Frames();
        EXPECT_EQ(player_->record->Rank, 2);
    }
    // The player follows it over both lines, a checkpoint behind, and stays behind it.
    EnterCheckPoint(*ais_[0].progress, 1);
    EnterCheckPoint(*ais_[0].progress, 2);
    // The player restarts at 1 in its turn and then reaches lap 2, where the opponent's 2 is still
    // one ahead.
    EnterCheckPoint(*player_->progress, 14);
    for (const char* line : {"Finish", "Start"}) {
        SCOPED_TRACE(std::string("player ") + line);
        Enter(*player_->progress, Trigger(line));
        Frames();
        EXPECT_EQ(player_->record->Rank, 2);
    }
}

TEST_F(Ranking, ACarPastTheFirstCheckPointLeadsOneWhoseNumberOnlyRestartedAtTheLine) {
    // Both over the finish and the start line; only the player has reached checkpoint 1. The
    // opponent's restarted number 1 must not compare its distance to checkpoint 1 with the
    // player's distance to checkpoint 2.
    Race(1);
    for (RaceProgress* car : std::initializer_list<RaceProgress*>{player_->progress, ais_[0].progress}) {
        SetProgress(*car, 1, 14);
        // What entering checkpoint 14 would have set, since SetProgress only writes the number.
        car->Next_checkpoint_ID = 1;
        Enter(*car, Trigger("Finish"));
        Enter(*car, Trigger("Start"));
    }
    // Both cars now show lap 2 and number 1, but the player is heading for checkpoint 2 and the
    // opponent for 1. From the origin those are 40 and 20 away, so comparing distances would
    // wrongly put the opponent ahead.
    EnterCheckPoint(*player_->progress, 1);
    Frames();
    EXPECT_EQ(player_->record->Rank, 1);
}

TEST_F(Ranking, ADeletedOpponentEndsTheScan) {
    Race(3);
    PutAhead(1);
    PutAhead(2);
    // The scan ends at the first opponent that is gone, so 1 and 2 go uncounted although both are
    // ahead. The total still includes the deleted car.
    world_.Destroy(ais_[0].progress->Object());
    Frames(2);
    EXPECT_EQ(player_->record->Rank, 1);
    EXPECT_EQ(player_->record->Total_AIcars_inRace, 4);
}

TEST_F(Ranking, NoOpponentsLeaveRank1) {
    Race(0);
    Frames();
    EXPECT_EQ(player_->record->Rank, 1);
    EXPECT_EQ(player_->record->Total_AIcars_inRace, 1);
}

TEST_F(Ranking, FrozenOnceTheRecordIsRanked) {
    Race(2);
    PutAhead(0);
    Frames();
    ASSERT_EQ(player_->record->Rank, 2);
    player_->record->isRank = true;
    PutAhead(1);
    // If the record were still updated, the player on lap 2 would pass both opponents and show
    // rank 1 and lap 2.
    SetProgress(*player_->progress, 2, 1);
    Frames();
    EXPECT_EQ(player_->record->Rank, 2);
    EXPECT_EQ(player_->record->lap, 1);
}

TEST_F(Ranking, ThePlayersFinishFreezesTheRankThatDecidedTheResult) {
    player_ = &AddPlayer(1, true);
    AiRig& ai = AddAi(1);
    Frames();
    SetProgress(*ai.progress, 0, 3);  // ahead of the player at checkpoint 0
    Frames();
    ASSERT_EQ(player_->record->Rank, 2);
    Enter(*player_->progress, Trigger("Finish"));
    // Moving the opponent back would give the player first place if the finish had not frozen the
    // rank.
    SetProgress(*ai.progress, 0, 0);
    Frames();
    EXPECT_TRUE(player_->record->isRank);
    EXPECT_EQ(player_->record->Rank, 2);
}

}  // namespace
}  // namespace gf::test
