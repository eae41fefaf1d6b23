#pragma once

#include <string_view>
#include <vector>

#include "core/RaceMessages.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "race/GameDialogues.h"
#include "race/LevelData.h"
#include "race/SfxObjects.h"

namespace gf {

/// Where a race stands, derived from the controller's flags and dialogs.
enum class RacePhase {
    Briefing,     ///< the level briefing is open, time frozen
    Countdown,    ///< the start countdown runs
    Racing,       ///< no result yet
    EndSequence,  ///< a result is set and its sequence runs
    ResultShown,  ///< a result dialog is open and time is frozen
    Paused,       ///< the pause command froze the race
    ExitDialog,   ///< the back key opened the exit dialog
};

/// "briefing", "countdown", "racing", "end sequence", "result shown", "paused", "exit dialog".
std::string_view RacePhaseName(RacePhase phase);

/// The controller of the gameplay scene, on the object tagged "GameController".
///
/// At scene start it activates the selected player car and level, opens the level's briefing
/// with time frozen, and starts the race clock of time-based levels in game mode 2 (it stops as
/// soon as the race has a result, so a finish with a second left is not lost). Closing the
/// briefing runs the start countdown on real time; a result written into GameManager::GameStatus
/// followed by OnLevelCheck plays the result sound and runs the end sequence (result dialog after
/// 1.2 s, level unlock on a win, a video-ad request and frozen time 0.3 s later). The commands
/// below are bound to the buttons of the race's dialogs.
///
/// The controller decides no race rules: laps, positions and destruction write the result
/// elsewhere. It keeps nothing between scenes; every way out of the race loads a scene.
///
/// A GameManager::Car_Id outside Player_cars or a GameManager::CurrentLevel outside Levels is
/// moved to the nearest valid value at scene start (written back to the GameManager, with a
/// warning logged once).
///
/// Observables (when the world has the service): "race/phase", "race/LevelTime",
/// "race/StartTime", "race/GameStatus" ("" while undecided), "race/Current", "race/timeScale".
class LevelManager final : public Component {
public:
    // --- Scene content ------------------------------------------------------------
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    /// The level records; level number n uses entry n - 1.
    std::vector<Level_Data> Levels;
    /// Remaining race time in seconds; replaced by the level record's time at scene start.
    float LevelTime = 0.0f;
    /// Countdown value; falls by 5 per real second once the briefing closes. The digits show
    /// from 20 down, one per second; above 20 the label waits.
    float StartTime = 180.0f;
    /// One player car per car index; the entry at GameManager::Car_Id is the player's car.
    std::vector<Ref<SceneObject>> Player_cars;
    std::vector<Ref<SceneObject>> Ai_cars;
    /// Track barrier switched by the barrier messages.
    Ref<SceneObject> Barirrer;
    /// Loading cover, active when the scene opens and hidden during the countdown.
    Ref<SceneObject> Loading;
    /// The countdown is running.
    bool Start_Countdown = false;
    /// Starting-line blocker: active during the countdown.
    Ref<SceneObject> dontGO;
    /// Set by PauseGame, cleared by ResumeGame.
    bool Is_Pause = false;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

    // --- Called by race progress, damage and the tutorial ---------------------------
    /// Call right after writing GameManager::GameStatus. With "Win" or "Loose" it plays the
    /// result sound and starts an end sequence; with no result it does nothing. Not guarded:
    /// every call with a result starts its own sequence.
    void OnLevelCheck();

    // --- Message handlers -----------------------------------------------------------
    void Enable_Barirrier();
    void Disable_Barirrier();
    static constexpr auto kMessages = MessageTable(On<&LevelManager::Enable_Barirrier>(kEnableBarirrier),
                                                   On<&LevelManager::Disable_Barirrier>(kDisableBarirrier));

    // --- Commands bound to dialog buttons --------------------------------------------
    /// Closes the briefing and starts the countdown.
    void HideInstruction();
    /// Freezes time and pauses the engine's audio.
    void PauseGame();
    void ResumeGame();
    /// Shows the loading cover and reloads the current scene.
    void RetryLevel();
    /// On any level but the last: the next level number, the loading cover, the gameplay scene.
    void NextLevel();
    /// Shows the loading cover and loads the main menu.
    void MainMenu();
    /// Stops / starts every active audio source in the scene.
    void StopAllAudio();
    void PlayAllAudio();
    /// 0 asks for the native ad, 1 hides it; other values do nothing.
    void ShowAds(int sequence);

    /// The phase the flags describe.
    RacePhase Phase() const;
    /// A win, final-win or loss dialog is showing.
    bool ResultDialogOpen() const;
    /// The race clock runs in this race.
    bool ClockRuns() const { return isTimerEnabled; }
    /// The player's car of this race (the entry of Player_cars at the chosen car), if any.
    SceneObject* PlayerCar() const {
        return playerCar_ < static_cast<int>(Player_cars.size()) ? Player_cars[playerCar_].Get() : nullptr;
    }

private:
    void ActivatePlayerCar();
    void ActivateLevel();
    void OpenBriefing(const Level_Data& level);
    void SendOffSoundToAllCars();
    void HandleBackKey();
    void CountdownStep();
    void ClockTick();
    Sequence EndSequence();
    void ShowResultDialog();
    void SendToAds(const Message<>& message);
    void SetTimeScale(float scale);
    void PauseEngineAudio(bool paused);
    void CollectAudioSources();
    int LevelCount() const { return static_cast<int>(Levels.size()); }

    int Current = 0;
    bool isTimerEnabled = false;
    Ref<SceneObject> ads;
    float check = 0.0f;
    std::vector<Ref<AudioSource>> allAudioSources;
    int playerCar_ = 0;  ///< index of the player's car in Player_cars
};

}  // namespace gf
