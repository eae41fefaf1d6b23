/*
 * Runs whole races through the LevelManager and checks its phases, clock, panels, sounds, ads and
 * stored progress. A race goes from the briefing through a countdown to racing, and a result set
 * in GameStatus leads through a timed end sequence to the result panel. StartRace leaves a test at
 * the briefing, while StartRacing goes on until the race is under way. Some waits are measured in
 * game time and others in real time, because the briefing, the countdown and the result screen
 * freeze the time scale.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "core/SceneRefs.h"
#include "platform/audio/AudioSystem.h"
#include "race/RaceFixture.h"
#include "race/RaceLabels.h"

namespace gf::test {
namespace {

// One frame at 60 frames a second plus room for rounding: a change is noticed only at the end of
// the frame it happens in.
constexpr double kFrameSlack = 1.0 / 60.0 + 1e-6;

class LevelManagerTest : public RaceFixture {
protected:
    GameManager& Game() { return GameManager::Instance(context_); }
    // The status has to be set before the check, since OnLevelCheck does nothing without one.
    void Finish(const char* result) {
        Game().GameStatus = result;
        Race().OnLevelCheck();
    }
    int OffSoundCount(const Ref<SceneObject>& car) { return car->GetComponent<MessageLog>()->Count("OffSoundCar"); }
};

TEST_F(LevelManagerTest, TimedLevelRunsOutFailsAndAsksForTheVideoAd) {
    MessageLog& ads = AddAdsObject();
    // Chosen before the start, so player car 2 is the one that races and is told to go silent at
    // the end.
    Game().Car_Id = 2;
    StartRace(2, 1);
    EXPECT_EQ(Phase(), "briefing");
    EXPECT_EQ(Ui().InstructionText->text, "Briefing of level 1");
    EXPECT_TRUE(IsActiveSelf(Ui().Timer));
    EXPECT_EQ(Ui().Timer_txt->text, "00:29");  // the first tick runs at scene start
    // Two seconds' worth of frames, enough for the clock to tick if the freeze did not hold it.
    Frames(120);
    EXPECT_EQ(Ui().Timer_txt->text, "00:29");  // and the frozen briefing holds the clock
    EXPECT_EQ(TimeScale(), 0.0f);

    Race().HideInstruction();
    RunUntil([&] { return !Race().Start_Countdown; });
    // Stops one tick before the warning, to show that the red colour and the countdown sound begin
    // at 15 and no sooner.
    RunUntil([&] { return Ui().Timer_txt->text == "00:16"; });
    EXPECT_NE(Ui().Timer_txt->color, race_colors::kRed);
    EXPECT_FALSE(IsActiveSelf(Sfx().CoundDownSFX));
    RunUntil([&] { return Ui().Timer_txt->text == "00:15"; });
    EXPECT_EQ(Ui().Timer_txt->color, race_colors::kRed);
    EXPECT_TRUE(IsActiveSelf(Sfx().CoundDownSFX));

    RunUntil([&] { return Game().GameStatus.has_value(); });
    // Taken in the frame the status appears, as the origin for the 1.2 s delay checked below.
    const double lostAt = GameTime();
    EXPECT_EQ(Ui().Timer_txt->text, "00:00");
    EXPECT_EQ(*Game().GameStatus, "Loose");
    EXPECT_EQ(clips_->played, std::vector<std::string>{"LevelFailed"});
    EXPECT_FALSE(IsActiveSelf(Sfx().CoundDownSFX));
    EXPECT_FALSE(IsActiveSelf(Sfx().Background_SFX));
    EXPECT_EQ(Phase(), "end sequence");
    EXPECT_EQ(OffSoundCount(scene_.aiCars[0]), 1);
    EXPECT_EQ(OffSoundCount(scene_.aiCars[1]), 1);
    EXPECT_EQ(OffSoundCount(scene_.playerCars[2]), 1);

    RunUntil([&] { return IsActiveSelf(Ui().LevelFailed); });
    EXPECT_NEAR(GameTime() - lostAt, 1.2, kFrameSlack);
    EXPECT_EQ(ads.Count("showVideoAd"), 0);
    const double failedAt = GameTime();
    // The panel comes first. Time freezes 0.3 s later, and the ad is requested only then, which is
    // why the count was still 0 above.
    RunUntil([&] { return TimeScale() == 0.0f; });
    EXPECT_NEAR(GameTime() - failedAt, 0.3, kFrameSlack);
    EXPECT_EQ(ads.Count("showVideoAd"), 1);
    EXPECT_EQ(Phase(), "result shown");
    EXPECT_FALSE(IsActiveSelf(Ui().LevelComplete));
    // A loss leaves the stored level as it was.
    EXPECT_EQ(Preferences::Instance(context_).Level(), 1);
}

TEST_F(LevelManagerTest, CountdownRunsInThenCountsDigitsOnRealTime) {
    StartRace(0, 2);
    Race().HideInstruction();
    EXPECT_EQ(Phase(), "countdown");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(IsActiveSelf(Ui().StartTimer_Obj));

    // One entry for each text the label showed, with its colour at first sight and the number of
    // frames it stayed.
    struct Shown {
        std::string text;
        glm::vec4 color;
        int frames;
    };
    std::vector<Shown> shown;
    const double start = GameTime();
    double runIn = -1.0;
    for (int frame = 0; Race().Start_Countdown; ++frame) {
        // Ends the test if the countdown never finishes; the four labels need about 240 frames.
        ASSERT_LT(frame, 600);
        Frames(1);
        // The first frozen frame marks the end of the run-in, and its length in game time is kept
        // for the checks that follow.
        if (runIn < 0.0 && TimeScale() == 0.0f) {
            runIn = GameTime() - start;
            EXPECT_FALSE(IsActiveSelf(Race().Loading));
        }
        if (runIn >= 0.0) {
            EXPECT_DOUBLE_EQ(GameTime() - start, runIn);  // frozen from then on
        }
        // Asked again after the frame, because the frame that ends the countdown also switches
        // these objects off.
        if (Race().Start_Countdown) {
            EXPECT_TRUE(IsActiveSelf(Race().dontGO));
            EXPECT_TRUE(IsActiveSelf(Sfx().CoundDownSFX));
        }
        const Text& label = *Ui().Start_Timer_txt;
        // A new text opens a new entry. Counting starts with the first countdown frame, so the
        // run-in of about 48 frames falls within the 60 of the "3".
        if (shown.empty() || label.text != shown.back().text) shown.push_back({label.text, label.color, 0});
        ++shown.back().frames;
    }
    // Both ends of the run-in are seen only at frame boundaries, hence twice the slack.
    EXPECT_NEAR(runIn, 0.8, 2 * kFrameSlack);
    const std::vector<std::pair<std::string, glm::vec4>> expected = {
        {"3", race_colors::kRed}, {"2", race_colors::kYellow}, {"1", race_colors::kGreen}, {"GO", race_colors::kGreen}};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].first);
        EXPECT_EQ(shown[i].color, expected[i].second) << shown[i].text;
        EXPECT_NEAR(shown[i].frames, 60, 1) << shown[i].text;  // a second of real time each
    }

    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Phase(), "racing");
    EXPECT_FALSE(IsActiveSelf(Ui().StartTimer_Obj));
    EXPECT_FALSE(IsActiveSelf(Race().dontGO));
    EXPECT_FALSE(IsActiveSelf(Sfx().CoundDownSFX));
}

TEST_F(LevelManagerTest, TheClockStopsAtAWinWithASecondLeft) {
    MessageLog& ads = AddAdsObject();
    StartRacing(2, 1);
    // Leaves a single tick, so a clock that kept running after the win would soon reach zero and
    // could turn it into a loss.
    RunUntil([&] { return Ui().Timer_txt->text == "00:01"; });
    Finish("Win");
    RunUntil([&] { return TimeScale() == 0.0f; });
    // Real time goes on while game time is frozen, so this also shows that no second ad request or
    // sound follows.
    RunRealSeconds(3.0);
    EXPECT_EQ(Ui().Timer_txt->text, "00:01");
    EXPECT_EQ(ads.Count("showVideoAd"), 1);
    EXPECT_EQ(clips_->played, std::vector<std::string>{"LevelComplete"});
    EXPECT_EQ(*Game().GameStatus, "Win");
    EXPECT_TRUE(IsActiveSelf(Ui().LevelComplete));
    EXPECT_FALSE(IsActiveSelf(Ui().LevelFailed));
    // The stored level starts at 1, and winning level 1 raises it to 2.
    EXPECT_EQ(Preferences::Instance(context_).Level(), 2);
    EXPECT_EQ(OffSoundCount(scene_.playerCars[0]), 1);
}

// Winning the highest unlocked level opens the next: stored 1 and won 1 gives 2. Replaying level 1
// with 3 stored keeps 3. Winning level 3 also keeps 3, as there is nothing further to open, and
// shows the final dialog instead of the usual one.
TEST_F(LevelManagerTest, WinUnlocksOnlyFromTheHighestLevelAndNeverPastTheLast) {
    struct Case {
        int stored;
        int played;
        int expected;
        bool finalDialog;
    };
    for (const Case& c : {Case{1, 1, 2, false}, Case{2, 2, 3, false}, Case{3, 1, 3, false}, Case{3, 3, 3, true}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", won level " + std::to_string(c.played));
        store_.SetInt("level", c.stored);
        // Comes after the write to the store, so that the next start reads the new level and not a
        // record kept from the previous case.
        context_.ForgetRecords();
        StartRacing(2, c.played);
        Finish("Win");
        RunUntil([&] { return TimeScale() == 0.0f; });  // no ads object: the request is skipped
        EXPECT_EQ(Phase(), "result shown");
        // The end sequence stopped the race clock: time running again cannot turn the win into a loss.
        const double clock = Observed("race/LevelTime");
        Race().ResumeGame();
        RunRealSeconds(25.0);
        EXPECT_EQ(Observed("race/LevelTime"), clock);
        EXPECT_EQ(*Game().GameStatus, "Win");
        EXPECT_EQ(Preferences::Instance(context_).Level(), c.expected);
        // The store itself is checked too: the unlocked level must be written out, not just held
        // in the Preferences object.
        EXPECT_EQ(store_.GetInt("level", 0), c.expected);
        EXPECT_EQ(IsActiveSelf(Ui().FinalComplete), c.finalDialog);
        EXPECT_EQ(IsActiveSelf(Ui().LevelComplete), !c.finalDialog);
    }
}

TEST_F(LevelManagerTest, BackKeyDuringTheCountdownOpensTheExitDialogButTheCountdownGoesOn) {
    StartRace(0, 2);
    MessageLog& ads = AddAdsObject();  // found by the lookup on a later frame
    Race().HideInstruction();
    // Half a second, still inside the 0.8 s run-in while game time is running. The zero time scale
    // after the key press is therefore the dialog's doing.
    Frames(30);
    PressBack(3);
    EXPECT_TRUE(IsActiveSelf(Ui().GameExit));
    EXPECT_EQ(ads.Count("showNativeAd"), 3);  // every frame the key is held
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Phase(), "exit dialog");
    // The digits count on real time, so the dialog's freeze does not stop them. When they finish,
    // the time scale returns to 1 although the dialog is still open.
    RunUntil([&] { return !Race().Start_Countdown; }, 300);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(IsActiveSelf(Ui().StartTimer_Obj));
    EXPECT_TRUE(IsActiveSelf(Ui().GameExit));
}

TEST_F(LevelManagerTest, BackKeyDoesNothingWhilePausedOrOnceAResultIsSet) {
    MessageLog& ads = AddAdsObject();
    StartRacing(0, 2);
    // Pausing stops the audio along with game time, and resuming must restore both.
    Race().PauseGame();
    EXPECT_EQ(Phase(), "paused");
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(world_.GetService<AudioSystem>()->IsPaused());
    PressBack(2);
    EXPECT_FALSE(IsActiveSelf(Ui().GameExit));
    Race().ResumeGame();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(world_.GetService<AudioSystem>()->IsPaused());
    EXPECT_EQ(Phase(), "racing");

    Finish("Loose");
    PressBack(2);  // during the end sequence
    RunUntil([&] { return Phase() == "result shown"; });
    PressBack(2);
    EXPECT_FALSE(IsActiveSelf(Ui().GameExit));
    // Opening the exit dialog is what requests a native ad, so a count of zero confirms that none
    // of the presses got through.
    EXPECT_EQ(ads.Count("showNativeAd"), 0);
}

TEST_F(LevelManagerTest, OnLevelCheckWithoutAResultDoesNothing) {
    AddAdsObject();
    StartRacing(2, 1);
    const double clockBefore = Observed("race/LevelTime");
    Race().OnLevelCheck();
    RunRealSeconds(2.0);
    EXPECT_TRUE(clips_->played.empty());
    EXPECT_TRUE(IsActiveSelf(Sfx().Background_SFX));
    EXPECT_EQ(OffSoundCount(scene_.aiCars[0]), 0);
    EXPECT_FALSE(IsActiveSelf(Ui().LevelComplete) || IsActiveSelf(Ui().LevelFailed));
    EXPECT_EQ(Phase(), "racing");
    // Two seconds of racing take exactly two from the clock, so the empty check has neither
    // stopped it nor started a second one.
    EXPECT_EQ(Observed("race/LevelTime"), clockBefore - 2);  // the clock still runs
}

TEST_F(LevelManagerTest, DialogCommandsLoadTheirScenes) {
    struct Case {
        int level;
        // A member function pointer lets one loop run each dialog command on a fresh race.
        void (LevelManager::*command)();
        int scene;
        int levelAfter;
        bool reloaded;
    };
    const Case cases[] = {
        {1, &LevelManager::NextLevel, scenes::kGameplay, 2, true},
        {3, &LevelManager::NextLevel, scenes::kGameplay, 3, false},  // the last level has no next one
        {2, &LevelManager::RetryLevel, scenes::kGameplay, 2, true},
        {2, &LevelManager::MainMenu, scenes::kMainMenu, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", scene " + std::to_string(c.scene));
        StartRace(0, c.level);
        // Tells a reload apart from staying put, which the scene index can't do when gameplay
        // loads gameplay: the reference turns empty once the old scene's objects are gone.
        const Ref<SceneObject> controller = scene_.controller;
        (Race().*c.command)();
        // Read before any frame runs: the loading screen appears within the command itself, while
        // the scene changes in the next frame.
        EXPECT_EQ(IsActiveSelf(Ui().LoadingScreen), c.reloaded);
        Frames(1);
        EXPECT_EQ(world_.CurrentSceneIndex(), c.scene);
        EXPECT_EQ(Game().CurrentLevel, c.levelAfter);
        EXPECT_EQ(!controller, c.reloaded);
    }
    // Follows NextLevel into the new scene, to show that the raised level number is the one the
    // loaded race sets up.
    StartRace(0, 1);
    Race().NextLevel();
    Frames(2);
    EXPECT_TRUE(IsActiveSelf(scene_.levelObjects[1]));
    EXPECT_FALSE(IsActiveSelf(scene_.levelObjects[0]));
    EXPECT_EQ(Observed("race/Current"), 2);
}

// Cars run from 0 to 3 and levels from 1 to 3. Car -1 becomes 0 and car 7 becomes 3, while level 0
// becomes 1 and level 9 becomes 3. The last case is in range and stays unchanged.
TEST_F(LevelManagerTest, OutOfRangeCarAndLevelFallBackToTheNearestValidOnes) {
    struct Case {
        int car;
        int level;
        int carUsed;
        int levelUsed;
    };
    for (const Case& c : {Case{-1, 0, 0, 1}, Case{7, 9, 3, 3}, Case{2, 2, 2, 2}}) {
        SCOPED_TRACE("car " + std::to_string(c.car) + ", level " + std::to_string(c.level));
        Game().Car_Id = c.car;
        StartRace(2, c.level);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(IsActiveSelf(scene_.playerCars[i]), i == c.carUsed) << i;
        // Levels count from 1 and their objects from 0, so level 3 switches on object 2.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(IsActiveSelf(scene_.levelObjects[i]), i == c.levelUsed - 1) << i;
        // The corrected numbers are written back to the game state, so later readers see the car
        // and level in use.
        EXPECT_EQ(Game().Car_Id, c.carUsed);
        EXPECT_EQ(Game().CurrentLevel, c.levelUsed);
        EXPECT_EQ(Observed("race/Current"), c.levelUsed);
    }
}

TEST_F(LevelManagerTest, RaceClockRunsOnlyOnTimeBasedLevelsInModeTwo) {
    struct Case {
        int mode;
        int level;
        bool timerShown;
        double timeAfter;
    };
    // Mode 0 leaves the clock display as the scene has it (shown here) but never runs it.
    for (const Case& c : {Case{0, 1, true, 30}, Case{2, 2, false, 60}, Case{2, 3, true, 15}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", level " + std::to_string(c.level));
        StartRacing(c.mode, c.level);
        const double startedAt = GameTime();
        // The small allowance keeps rounding in the summed frame times from costing an extra
        // frame, which might let another tick in.
        RunUntil([&] { return GameTime() - startedAt >= 4.0 - 1e-6; });
        EXPECT_EQ(IsActiveSelf(Ui().Timer), c.timerShown);
        EXPECT_EQ(Observed("race/LevelTime"), c.timeAfter);
    }
}

TEST_F(LevelManagerTest, SoundOffSilencesEveryCarAtStartAndBarrierFollowsItsMessages) {
    // The value 1 means sound off. It is stored before the start because the cars get their
    // message while the race is being set up.
    store_.SetInt("Sound_Status", 1);
    Game().Car_Id = 1;
    StartRace(0, 1);
    EXPECT_EQ(OffSoundCount(scene_.aiCars[0]), 1);
    EXPECT_EQ(OffSoundCount(scene_.aiCars[1]), 1);
    EXPECT_EQ(OffSoundCount(scene_.playerCars[1]), 1);
    // Of the player cars only the chosen one is told; car 0 is not in this race.
    EXPECT_EQ(OffSoundCount(scene_.playerCars[0]), 0);

    // The barrier is switched on through a message constant and off through a message name, so
    // both ways of sending are exercised.
    scene_.controller->Send(kEnableBarirrier);
    EXPECT_TRUE(IsActiveSelf(Race().Barirrer));
    scene_.controller->SendMessage("Disable_Barirrier");
    EXPECT_FALSE(IsActiveSelf(Race().Barirrer));
}

}  // namespace
}  // namespace gf::test
