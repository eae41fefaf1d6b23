#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RaceMessages.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Text.h"
#include "race/GameTutorial.h"
#include "race/LevelManager.h"

namespace gf::test {

/// Records the race messages its object receives (cars, the ads object).
class MessageLog : public Component {
public:
    void OffSoundCar() { received.emplace_back(kOffSoundCar.name); }
    void ShowNativeAd() { received.emplace_back(kShowNativeAd.name); }
    void HideNativeAd() { received.emplace_back(kHideNativeAd.name); }
    void ShowVideoAd() { received.emplace_back(kShowVideoAd.name); }
    static constexpr auto kMessages =
        MessageTable(On<&MessageLog::OffSoundCar>(kOffSoundCar), On<&MessageLog::ShowNativeAd>(kShowNativeAd),
                     On<&MessageLog::HideNativeAd>(kHideNativeAd), On<&MessageLog::ShowVideoAd>(kShowVideoAd));

    int Count(std::string_view name) const;

    std::vector<std::string> received;
};

/// A sound device that keeps the names of the clips it was told to play, in order.
class ClipLog final : public AudioBackend {
public:
    void CreateVoice(VoiceId) override {}
    void DestroyVoice(VoiceId) override {}
    void SetVoiceParams(VoiceId, const VoiceParams&) override {}
    void PlayVoice(VoiceId, const AudioClipPtr& clip, double) override { played.push_back(clip->Name()); }
    void StopVoice(VoiceId) override {}
    void SetVoicePaused(VoiceId, bool) override {}
    void SeekVoice(VoiceId, double) override {}
    void SetListener(const ListenerPose&) override {}
    void SetPaused(bool) override {}

    std::vector<std::string> played;
};

/// One level of the fixture's gameplay scene.
struct LevelSpec {
    bool timed;
    float seconds;
};

/// The handles to the gameplay scene the fixture built last.
struct RaceScene {
    Ref<LevelManager> race;
    Ref<SceneObject> controller;
    std::vector<Ref<SceneObject>> playerCars;
    std::vector<Ref<SceneObject>> aiCars;
    std::vector<Ref<SceneObject>> levelObjects;
    Ref<GameTutorial> tutorial;
    Ref<SceneObject> msgPanel;
    std::vector<Ref<SceneObject>> messages;
};

/// A gameplay scene built in code: the controller on an object tagged "GameController", its
/// dialogs as plain objects with Text labels, four player cars and two AI cars that log their
/// messages, and three levels — 1: timed 30 s, 2: untimed 60 s, 3 (the last): timed 20 s. Scene 0
/// is an empty menu. Frames are 1/60 s, as in the headless runner.
class RaceFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    /// Sets the mode and level, loads the gameplay scene and runs its first frame.
    void StartRace(int gameMode, int level);
    /// StartRace, then closes the briefing and runs the countdown to its end.
    void StartRacing(int gameMode, int level);
    /// Builds a kept-across-loads object named "ads" that logs what it receives.
    MessageLog& AddAdsObject();

    void Frames(int count);
    void RunRealSeconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    /// Runs frames until `done` holds (checked after each frame); returns the frames run, or
    /// fails the test after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit = 6000);
    void PressBack(int frames);

    std::string Phase() const;
    double Observed(std::string_view name) const;
    double GameTime() const { return world_.GetTime().GameTime(); }
    float TimeScale() const { return world_.GetTime().TimeScale(); }
    /// Shorthands for the controller's dialogs and sounds.
    const Game_Dialogues& Ui() const { return Race().Game_Elements; }
    const SFX_Objects& Sfx() const { return Race().SFX_Elements; }
    LevelManager& Race() const { return *scene_.race; }

    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
    ClipLog* clips_ = nullptr;
    Input* input_ = nullptr;
    Observables* observables_ = nullptr;
    RaceScene scene_;
    float startTime_ = 20.0f;
    bool withTutorial_ = false;

private:
    void BuildGameplay();
    void BuildDialogs(SceneObject& canvas, LevelManager& race);
    void BuildSounds(LevelManager& race);
    void BuildCars(LevelManager& race);
    void BuildLevels(LevelManager& race);
    void BuildTutorial();
};

}  // namespace gf::test
