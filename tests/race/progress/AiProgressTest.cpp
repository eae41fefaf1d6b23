/*
 * Drives an AI car's progress tracker through its trigger and collision hooks and checks what
 * follows: the messages it sends, its own numbers and the shared GameManager state. Each test
 * builds a rig, runs frames so that pending starts happen, then enters checkpoints or lines in a
 * chosen order. Recording inboxes on the car and on its weapon object show which messages arrived
 * and in what order.
 */
#include <string>

#include "core/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Rotation.h"
#include "platform/scene/Collision.h"
#include "race/progress/ProgressFixture.h"

namespace gf::test {
namespace {

using Messages = std::vector<std::string>;

class AiProgress : public ProgressFixture {
protected:
    // The mode is written before the car exists, so whatever the tracker does at start already
    // sees it. The returned reference stays valid when more cars are added, because the rigs live
    // in a deque.
    AiRig& StartedAi(int gameMode, int totalLaps = 3) {
        GameManager::Instance(context_).Game_Mode = gameMode;
        AiRig& ai = AddAi(totalLaps);
        Frames();
        return ai;
    }
};

TEST_F(AiProgress, InMode0WeaponsSwitchOnOnceAtTheFirstCheckPointFrom2) {
    AiRig& ai = StartedAi(0);
    EnterCheckPoint(*ai.progress, 1);
    EXPECT_TRUE(ai.weaponInbox->received.empty());
    // The second 2 and the later 3 and 5 must add nothing: four crossings leave one message.
    for (int n : {2, 3, 2, 5}) EnterCheckPoint(*ai.progress, n);
    EXPECT_EQ(ai.weaponInbox->received, Messages{"Ai_ShootMode true"});
    EXPECT_TRUE(ai.progress->is_Once);
}

TEST_F(AiProgress, FirstCheckPointAbove2AlsoSwitchesWeaponsOn) {
    AiRig& ai = StartedAi(0);
    EnterCheckPoint(*ai.progress, 9);
    EXPECT_EQ(ai.weaponInbox->received, Messages{"Ai_ShootMode true"});
}

TEST_F(AiProgress, InModes1And2WeaponsStayOff) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        AiRig& ai = StartedAi(mode);
        // The weapon object is already inactive after the start frame, before any checkpoint;
        // number 2, which switches weapons on in mode 0, must then send nothing.
        EXPECT_FALSE(ai.weapons->ActiveSelf());
        EnterCheckPoint(*ai.progress, 2);
        EXPECT_TRUE(ai.weaponInbox->received.empty());
        EXPECT_FALSE(ai.progress->is_Once);
    }
}

TEST_F(AiProgress, FinishStopsTheCarRaisesItsCheckPointAndCountsBeforeThePlayer) {
    const struct {
        int lastCheckPoint;
        int finalCheckPoint;
    } cases[] = {{14, 15}, {13, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastCheckPoint);
        // Has to come before StartedAi, which writes the mode into the same records. Without it
        // the second case would count on from the first and read a Player_Rank of 2.
        context_.ForgetRecords();
        AiRig& ai = StartedAi(0, 1);
        EnterCheckPoint(*ai.progress, c.lastCheckPoint);
        Enter(*ai.progress, Trigger("Finish"));
        // The last finish adds one to the number instead of restarting it, so 14 becomes 15, a
        // number beyond the checkpoints.
        EXPECT_EQ(ai.progress->E_CheckPoint_Id, c.finalCheckPoint);
        EXPECT_EQ(ai.inbox->received, (Messages{"Stop_Driving", "StopPlayerCar", "OffSoundCar"}));
        EXPECT_FALSE(ai.weapons->ActiveSelf());
        EXPECT_EQ(GameManager::Instance(context_).Player_Rank, 1);
        EXPECT_TRUE(ai.progress->Finished());
    }
}

TEST_F(AiProgress, LaterCountedFinishesRepeatTheStopButNotTheCount) {
    AiRig& ai = StartedAi(0, 1);
    EnterCheckPoint(*ai.progress, 14);
    Enter(*ai.progress, Trigger("Finish"));
    // A line counts once per lap, so the start crossing is needed for the second finish to count.
    // The three stop messages then arrive twice, giving 6.
    Enter(*ai.progress, Trigger("Start"));
    Enter(*ai.progress, Trigger("Finish"));
    EXPECT_EQ(ai.progress->E_CheckPoint_Id, 15);
    EXPECT_EQ(ai.inbox->received.size(), 6u);
    EXPECT_EQ(GameManager::Instance(context_).Player_Rank, 1);
}

TEST_F(AiProgress, FinishAfterThePlayerLeavesPlayerRankAlone) {
    PlayerRig& player = AddPlayer(1);
    AiRig& ai = StartedAi(0, 1);
    Enter(*player.progress, Trigger("Finish"));
    ASSERT_EQ(GameManager::Instance(context_).Player_Rank, 1);
    Enter(*ai.progress, Trigger("Finish"));
    EXPECT_EQ(GameManager::Instance(context_).Player_Rank, 1);
    EXPECT_TRUE(ai.progress->Finished());
}

TEST_F(AiProgress, WheelsSpinAtRotationFactorTimes5DegreesPerSecondSkippingMissingOnes) {
    AiRig& ai = AddAi(3);
    SceneObject& front = world_.CreateObject("Front", &ai.progress->Object());
    SceneObject& back = world_.CreateObject("Back", &ai.progress->Object());
    ai.progress->Tyres = {front, Ref<SceneObject>(), back};
    // Three degrees per frame over 30 frames make 90. The first of them also starts the car and
    // must already turn the wheels, or the angle would end 3 degrees short.
    ai.progress->Rotation_Factor = 36.0f;  // 180 degrees per second
    Frames(30);                            // half a second
    const glm::quat expected = EulerToQuat({90.0f, 0.0f, 0.0f});
    EXPECT_LT(Angle(front.GetTransform().LocalRotation(), expected), 0.01f);
    EXPECT_LT(Angle(back.GetTransform().LocalRotation(), expected), 0.01f);
}

TEST_F(AiProgress, CollisionPlaysOneHitSoundAtTheCarOnlyWhenItHasSome) {
    auto& audio = world_.EmplaceService<AudioSystem>(world_);
    AiRig& ai = StartedAi(0);
    ai.progress->GetTransform().SetPosition({3.0f, 0.0f, 7.0f});
    ai.progress->OnCollisionBegan(Collision{});
    EXPECT_TRUE(audio.SourceStates().empty());
    auto clip = AudioClip::Create("hit", AudioClip::FloatSamples(800, 0.0f), 1, 8000);
    // The same clip twice, so the result does not depend on which entry is picked, while two
    // sources would show that both were played.
    ai.progress->SoundOnHit = {clip, clip};
    ai.progress->OnCollisionBegan(Collision{});
    ASSERT_EQ(audio.SourceStates().size(), 1u);
    EXPECT_EQ(audio.SourceStates()[0].position, glm::vec3(3.0f, 0.0f, 7.0f));
}

}  // namespace
}  // namespace gf::test
