/*
 * Checks what the player's finish does to the result, the stored cash, the finishing position, the
 * rank label and the weapons, then the wrong-way warning and the weapon reset. OneLapRace sets up
 * cash, race controller and label before the car starts, and Finish crosses the line, which ends a
 * one-lap race at once. Two ranks are kept apart: the record's live Rank decides win or loss,
 * while Player_Rank in GameManager counts cars in finishing order and is what the label shows.
 */
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/math/Rotation.h"
#include "race/progress/ProgressFixture.h"

namespace gf::test {
namespace {

class PlayerFinish : public ProgressFixture {
protected:
    /// A one-lap race with a race controller and a rank label; the player's car is started.
    PlayerRig& OneLapRace(int storedCash) {
        WriteKey(store_, keys::kCash, storedCash);
        AddRaceController();
        label_ = &AddRankLabel();
        // No live ranking is attached, so nothing recomputes the Rank that a test writes by hand.
        PlayerRig& player = AddPlayer(1);
        Frames();
        return player;
    }

    void Finish(PlayerRig& player) { Enter(*player.progress, Trigger("Finish")); }

    Text* label_ = nullptr;
};

TEST_F(PlayerFinish, LiveRankDecidesTheResultAndTheRewardAddsToStoredCash) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Ranks 1 and 2 win 500, lower ones lose but still earn 250, so 1000 becomes 1500 or 1250.
    // From kMax - 47 only 47 more fit, and the sum has to stop at kMax.
    const struct {
        int liveRank;
        int cashBefore;
        const char* result;
        int cashAfter;
    } cases[] = {{1, 1000, "Win", 1500},   {2, 1000, "Win", 1500},      {3, 1000, "Loose", 1250},
                 {5, 1000, "Loose", 1250}, {1, kMax - 47, "Win", kMax},  // saturates, never wraps negative
                 {4, kMax, "Loose", kMax}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liveRank);
        SCOPED_TRACE(c.cashBefore);
        // A result left by the previous case could block the next one, since a race already marked
        // "Loose" stays lost.
        context_.ForgetRecords();
        PlayerRig& player = OneLapRace(c.cashBefore);
        player.record->Rank = c.liveRank;
        Finish(player);
        const GameManager& game = GameManager::Instance(context_);
        EXPECT_EQ(game.GameStatus.value_or("none"), c.result);
        EXPECT_EQ(ReadKey(store_, keys::kCash), c.cashAfter);
        EXPECT_EQ(game.cash, c.cashAfter);
    }
}

TEST_F(PlayerFinish, FinishFreezesTheRankHidesTheWeaponsAndCountsThePosition) {
    PlayerRig& player = OneLapRace(0);
    Finish(player);
    const GameManager& game = GameManager::Instance(context_);
    // This flag is what makes the live ranking stop updating the record.
    EXPECT_TRUE(player.record->isRank);
    EXPECT_FALSE(player.weapons->ActiveSelf());
    EXPECT_TRUE(game.IsPlayerFinish);
    EXPECT_EQ(game.Player_Rank, 1);
    EXPECT_EQ(label_->text, "1");
}

TEST_F(PlayerFinish, RankTextShowsTheFinishingPositionNotTheLiveRank) {
    PlayerRig& player = OneLapRace(0);
    for (const char* name : {"Ai1", "Ai2"}) {
        AiRig& ai = AddAi(1, name);
        Frames();
        Enter(*ai.progress, Trigger("Finish"));
    }
    // Two AI cars have finished, so the player is third over the line, yet a live Rank of 1 still
    // wins. Label and result therefore disagree on purpose: "3" and "Win".
    player.record->Rank = 1;
    Finish(player);
    EXPECT_EQ(label_->text, "3");
    EXPECT_EQ(GameManager::Instance(context_).Player_Rank, 3);
    EXPECT_EQ(GameManager::Instance(context_).GameStatus.value_or("none"), "Win");
}

TEST_F(PlayerFinish, LaterCountedFinishesCountThePositionAndPayOnce) {
    PlayerRig& player = OneLapRace(0);
    Finish(player);
    // Needed for the second finish to count at all; if it paid again, the cash would be 1000.
    Enter(*player.progress, Trigger("Start"));
    Finish(player);
    EXPECT_EQ(GameManager::Instance(context_).Player_Rank, 1);
    EXPECT_EQ(ReadKey(store_, keys::kCash), 500);
}

TEST_F(PlayerFinish, CrossingTheLineAfterTheClockRanOutLeavesTheRaceLost) {
    PlayerRig& player = OneLapRace(0);
    // Set before the finish, this result must outlast a Rank of 1 that would otherwise win 500.
    // The rank is frozen all the same.
    GameManager::Instance(context_).GameStatus = "Loose";
    player.record->Rank = 1;
    Finish(player);
    EXPECT_EQ(GameManager::Instance(context_).GameStatus.value_or("none"), "Loose");
    EXPECT_EQ(ReadKey(store_, keys::kCash), 0);
    EXPECT_TRUE(player.record->isRank);
}

// Result and payment depend on the race controller; the frozen rank, the position and the label do
// not.
TEST_F(PlayerFinish, WithoutRaceControllerNoResultAndNoPayment) {
    Text& label = AddRankLabel();
    PlayerRig& player = AddPlayer(1);
    Frames();
    Finish(player);
    const GameManager& game = GameManager::Instance(context_);
    EXPECT_FALSE(game.GameStatus.has_value());
    EXPECT_EQ(ReadKey(store_, keys::kCash), 0);
    EXPECT_TRUE(player.record->isRank);
    EXPECT_EQ(game.Player_Rank, 1);
    EXPECT_EQ(label.text, "1");
}

TEST_F(PlayerFinish, BonusAddsToTheStoredCash) {
    WriteKey(store_, keys::kCash, 40);
    PlayerRig& player = AddPlayer(3);
    player.progress->bonus_(60);
    EXPECT_EQ(ReadKey(store_, keys::kCash), 100);
    EXPECT_EQ(GameManager::Instance(context_).cash, 100);
}

TEST_F(PlayerFinish, DirectionMarkerAt90DegreesOrMoreMeansWrongWay) {
    PlayerRig& player = AddPlayer(3);
    Frames();
    // The limit is the same on both sides and belongs to the wrong way: 90 and -90 warn, 89.9 and
    // -89.9 do not. All cases use one car, so the last one also proves that the warning from 180
    // is switched off again.
    const struct {
        float markerYaw;
        bool wrongWay;
    } cases[] = {{0.0f, false}, {89.9f, false}, {90.0f, true}, {-90.0f, true}, {180.0f, true}, {-89.9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markerYaw);
        Collider& marker = DirectionMarker(c.markerYaw);
        Enter(*player.progress, marker);
        EXPECT_EQ(player.wrongWay->ActiveSelf(), c.wrongWay);
        EXPECT_EQ(Observed("race/wrongWay"), c.wrongWay ? 1 : 0);
        EXPECT_EQ(player.progress->Direction_Ref.Get(), &marker.Object());
    }
}

TEST_F(PlayerFinish, WrongWayVerdictHoldsUntilTheNextMarker) {
    PlayerRig& player = AddPlayer(3);
    Frames();
    Enter(*player.progress, DirectionMarker(180.0f));
    // The car now faces the way the marker points, but a frame alone must not clear the warning.
    // Only entering the second marker compares again, this time with a difference of 0.
    player.progress->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // turned round
    Frames();
    EXPECT_TRUE(player.wrongWay->ActiveSelf());
    Enter(*player.progress, DirectionMarker(180.0f));
    EXPECT_FALSE(player.wrongWay->ActiveSelf());
}

TEST_F(PlayerFinish, ResetWeaponsSetsTheRestingTiltAbsolutely) {
    PlayerRig& player = AddPlayer(3);
    Frames();
    // All three axes start away from rest, so a reset that added its tilt or changed x alone would
    // miss the expected 1.5, 0, 0.
    player.weapons->GetTransform().SetLocalEulerAngles({30.0f, 45.0f, 10.0f});
    player.progress->Object().Send(kResetWeapons);
    const glm::quat rest = EulerToQuat({1.5f, 0.0f, 0.0f});
    EXPECT_LT(Angle(player.weapons->GetTransform().LocalRotation(), rest), 1e-3f);
}

}  // namespace
}  // namespace gf::test
