/*
 * Runs a race from briefing to result through a few flags, scene objects and the world's time
 * scale. OnStart picks the car and level and freezes time under the briefing; HideInstruction
 * starts the countdown, which OnUpdate steps until the race is on. Once GameStatus holds a result,
 * OnLevelCheck starts the EndSequence that opens the dialog and freezes time again. Result, level
 * number and car number live in the shared GameManager, while Phase stores nothing and works out
 * the current phase from this state.
 */
#include "race/LevelManager.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "core/SceneRefs.h"
#include "core/StoredKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "race/RaceLabels.h"

namespace gf {
namespace {
// Game time the world runs under the loading cover before the countdown freezes it.
constexpr double kCountdownRunIn = 0.8;
// Countdown units per real second: one digit band (5 units) per second.
constexpr float kCountdownRate = 5.0f;
// The race clock turns red and ticks from this many seconds left.
constexpr float kClockWarningSeconds = 15.0f;
constexpr double kResultDialogDelay = 1.2;
// Counted from the moment the dialog opens, so the final freeze comes about 1.2 + 0.3 = 1.5 s
// after the result.
constexpr double kVideoAdDelay = 0.3;

// `value` moved into [lo, hi]; a value that had to move is logged once.
int ClampLogged(int value, int lo, int hi, std::string_view what) {
    // std::clamp needs lo <= hi, which is why ActivatePlayerCar and ActivateLevel return early on
    // an empty list before calling this.
    const int clamped = std::clamp(value, lo, hi);
    if (clamped != value) {
        LogWarningOnce(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                       std::to_string(hi) + "; using " + std::to_string(clamped));
    }
    return clamped;
}

// True for the two outcomes alone, whereas Phase and ClockTick treat any status that is set as the
// end of the race.
bool ResultIsSet(const GameManager& game) { return game.StatusIs(kResultWin) || game.StatusIs(kResultLoose); }
}  // namespace

std::string_view RacePhaseName(RacePhase phase) {
    switch (phase) {
        case RacePhase::Briefing: return "briefing";
        case RacePhase::Countdown: return "countdown";
        case RacePhase::Racing: return "racing";
        case RacePhase::EndSequence: return "end sequence";
        case RacePhase::ResultShown: return "result shown";
        case RacePhase::Paused: return "paused";
        case RacePhase::ExitDialog: return "exit dialog";
    }
    return "unknown";
}

// --- Scene start ---------------------------------------------------------------------

void LevelManager::OnCreated() {
    Observables* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    // The callbacks read the fields when they are called, so nothing has to be published as the
    // race goes on.
    observables->Register(*this, "race/phase", [this] { return ObservedValue(std::string(RacePhaseName(Phase()))); });
    observables->Register(*this, "race/LevelTime", [this] { return ObservedValue(double{LevelTime}); });
    observables->Register(*this, "race/StartTime", [this] { return ObservedValue(double{StartTime}); });
    observables->Register(*this, "race/GameStatus",
                          [this] { return ObservedValue(GameManager::Instance(Context()).GameStatus.value_or("")); });
    observables->Register(*this, "race/Current", [this] { return ObservedValue(Current); });
    observables->Register(*this, "race/CurrentLevel",
                          [this] { return ObservedValue(GameManager::Instance(Context()).CurrentLevel); });
    observables->Register(*this, "race/levelCount", [this] { return ObservedValue(static_cast<int>(Levels.size())); });
    observables->Register(*this, "race/Player_Rank",
                          [this] { return ObservedValue(GameManager::Instance(Context()).Player_Rank); });
    observables->Register(*this, "race/timeScale",
                          [this] { return ObservedValue(double{GetWorld().GetTime().TimeScale()}); });
}

void LevelManager::OnStart() {
    ActivatePlayerCar();
    // The status outlives the scene in GameManager. A leftover result would stop the clock, block
    // the back key and make Phase report a finished race.
    GameManager::Instance(Context()).GameStatus.reset();
    ActivateLevel();
    // Must come after ActivateLevel, which settles isTimerEnabled for a timed race.
    if (isTimerEnabled) InvokeRepeating([this] { ClockTick(); }, 0.0, 1.0);
    // Relies on ActivatePlayerCar having run, since playerCar_ selects which player car gets the
    // message.
    if (ReadKey(Context().Settings(), keys::kSoundStatus) == 1) SendOffSoundToAllCars();
}

void LevelManager::ActivatePlayerCar() {
    // Switching all of them off first leaves just the chosen car on, whatever state the scene
    // content had them in.
    for (const Ref<SceneObject>& car : Player_cars) SetActiveIfSet(car, false);
    if (Player_cars.empty()) {
        LogWarningOnce("the race has no player cars");
        return;
    }
    GameManager& game = GameManager::Instance(Context());
    // The corrected index is written back, so later readers of Car_Id see the car in use: 7 with
    // five cars becomes 4.
    game.Car_Id = ClampLogged(game.Car_Id, 0, static_cast<int>(Player_cars.size()) - 1, "GameManager.Car_Id");
    playerCar_ = game.Car_Id;
    SetActiveIfSet(Player_cars[playerCar_], true);
}

void LevelManager::ActivateLevel() {
    GameManager& game = GameManager::Instance(Context());
    Current = game.CurrentLevel;
    if (Levels.empty()) {
        LogWarningOnce("the race has no levels");
        // Even without levels the briefing opens, with empty text, so HideInstruction can still
        // lead into the countdown.
        OpenBriefing(Level_Data{});
        return;
    }
    game.CurrentLevel = ClampLogged(game.CurrentLevel, 1, LevelCount(), "GameManager.CurrentLevel");
    Current = game.CurrentLevel;
    const Level_Data& level = Levels[Current - 1];
    // In other game modes isTimerEnabled and the timer display stay as they were.
    if (game.Game_Mode == game_modes::kTimed) {
        isTimerEnabled = level.isTimeBased;
        SetActiveIfSet(Game_Elements.Timer, isTimerEnabled);
    }
    SetActiveIfSet(level.LevelObject, true);
    LevelTime = level.LevelTime;
    OpenBriefing(level);
}

void LevelManager::OpenBriefing(const Level_Data& level) {
    PauseEngineAudio(true);
    if (Text* text = Game_Elements.InstructionText.Get()) text->text = level.Instruction;
    SetActiveIfSet(Game_Elements.Instruction_Panel, true);
    // Holds game time still until HideInstruction sets the scale back to 1.
    SetTimeScale(0.0f);
}

void LevelManager::SendOffSoundToAllCars() {
    for (const Ref<SceneObject>& car : Ai_cars) {
        if (car) car->Send(kOffSoundCar);
    }
    // The size check covers a race without player cars, where ActivatePlayerCar returned before
    // choosing an index.
    if (playerCar_ < static_cast<int>(Player_cars.size()) && Player_cars[playerCar_]) {
        Player_cars[playerCar_]->Send(kOffSoundCar);
    }
}

// --- Every frame -----------------------------------------------------------------------

void LevelManager::OnUpdate() {
    // Looked up on each update until found, so an ads object that appears after the scene start is
    // still picked up.
    if (!ads) ads = GetWorld().Find(kAdsObjectName);
    HandleBackKey();
    if (Start_Countdown) CountdownStep();
}

void LevelManager::HandleBackKey() {
    // Every build has a system back key (Escape on desktop), so the exit dialog is always offered.
    // A press let go within the same frame still counts as held in that frame.
    const Input* input = GetWorld().GetService<Input>();
    const bool back = input && (input->BackKeyHeld() || input->BackKeyPressed());
    // Once a result is set the key does nothing, which keeps the exit dialog from opening over the
    // result dialogs.
    if (!back || Is_Pause || ResultIsSet(GameManager::Instance(Context()))) return;
    SetActiveIfSet(Game_Elements.GameExit, true);
    ShowAds(0);
    SetTimeScale(0.0f);
}

// Two clocks run here. `check` counts game time for the short run-in, while StartTime falls in
// unscaled time and so keeps going once the world is frozen. At 5 units a second, a StartTime of
// 20 would last 4 s.
void LevelManager::CountdownStep() {
    const Time& time = GetWorld().GetTime();
    if (static_cast<double>(check) <= kCountdownRunIn) {
        check += time.DeltaTime();
    } else {
        SetActiveIfSet(Loading, false);
        // Set again on each step after the run-in, so a scale raised elsewhere during the
        // countdown drops back to 0.
        SetTimeScale(0.0f);
    }
    SetActiveIfSet(dontGO, true);
    StartTime -= kCountdownRate * time.UnscaledDeltaTime();
    SetActiveIfSet(SFX_Elements.CoundDownSFX, true);
    // When no label applies to this value, the text and colour keep what they last showed.
    if (const auto label = CountdownLabelAt(StartTime)) {
        if (Text* text = Game_Elements.Start_Timer_txt.Get()) {
            text->text = label->text;
            text->color = label->color;
        }
    }
    // Has to follow the freeze above, so that the last step leaves the scale at 1. Clearing
    // Start_Countdown then ends these steps and lets Phase move on to Racing.
    if (StartTime <= 0.0f) {
        SetTimeScale(1.0f);
        SetActiveIfSet(SFX_Elements.CoundDownSFX, false);
        SetActiveIfSet(Game_Elements.StartTimer_Obj, false);
        SetActiveIfSet(dontGO, false);
        Start_Countdown = false;
    }
}

// Traced from 2 seconds left: one tick brings the clock to 1 in red, the next to 0, which sets the
// loss and calls OnLevelCheck. The status then keeps further ticks from counting down or declaring
// the loss again until EndSequence cancels them.
void LevelManager::ClockTick() {
    GameManager& game = GameManager::Instance(Context());
    // The clock stops once the race is decided: a finish with a second to spare stays a win.
    if (LevelTime >= 0.0f && !game.GameStatus) LevelTime -= 1.0f;
    Text* label = Game_Elements.Timer_txt.Get();
    if (label) label->text = FormatRaceClock(static_cast<int>(LevelTime));
    if (LevelTime > 0.0f && LevelTime <= kClockWarningSeconds) {
        if (label) label->color = race_colors::kRed;
        SetActiveIfSet(SFX_Elements.CoundDownSFX, true);
    } else if (LevelTime == 0.0f && !game.GameStatus) {
        game.GameStatus = kResultLoose;
        SetActiveIfSet(SFX_Elements.CoundDownSFX, false);
        OnLevelCheck();
    }
}

// --- Result ----------------------------------------------------------------------------

void LevelManager::OnLevelCheck() {
    // The caller sets GameStatus first; without a win or loss the call has no effect, so it can be
    // made just to check.
    const GameManager& game = GameManager::Instance(Context());
    AudioClipPtr clip;
    if (game.StatusIs(kResultWin)) {
        clip = SFX_Elements.LevelCompleteSFX;
    } else if (game.StatusIs(kResultLoose)) {
        clip = SFX_Elements.LevelFailedSFX;
    } else {
        return;
    }
    SetActiveIfSet(SFX_Elements.Background_SFX, false);
    if (AudioSource* source = SFX_Elements.FXAudioSource.Get()) source->PlayOneShot(clip);
    StartSequence(EndSequence());
}

Sequence LevelManager::EndSequence() {
    SendOffSoundToAllCars();
    co_await Wait(kResultDialogDelay);
    // The clock keeps ticking through the first wait, but with a status set it no longer counts
    // down.
    CancelInvokes();  // stops the race clock
    SetActiveIfSet(SFX_Elements.CoundDownSFX, false);
    ShowResultDialog();
    co_await Wait(kVideoAdDelay);
    SendToAds(kShowVideoAd);
    // The freeze comes last because Wait counts game time and would not finish at scale 0. It is
    // also what moves Phase from EndSequence to ResultShown.
    SetTimeScale(0.0f);
}

void LevelManager::ShowResultDialog() {
    // Whatever is not a loss is handled as a win below, which holds because OnLevelCheck starts
    // the sequence for those two results alone.
    if (GameManager::Instance(Context()).StatusIs(kResultLoose)) {
        SetActiveIfSet(Game_Elements.LevelFailed, true);
        return;
    }
    // Uses Current, the level this scene was started with, not GameManager's CurrentLevel, which
    // NextLevel raises.
    UnlockNextLevel(Preferences::Instance(Context()), Current, LevelCount());
    SetActiveIfSet(Current == LevelCount() ? Game_Elements.FinalComplete : Game_Elements.LevelComplete, true);
}

bool LevelManager::ResultDialogOpen() const {
    return IsActiveSelf(Game_Elements.LevelComplete) || IsActiveSelf(Game_Elements.FinalComplete) ||
           IsActiveSelf(Game_Elements.LevelFailed);
}

// The order of the checks is the priority: a pause or the exit dialog hides the phase beneath it,
// and a result outranks the countdown and briefing. Racing is what remains when nothing else
// applies, and Autopilot waits for it before driving.
RacePhase LevelManager::Phase() const {
    if (Is_Pause) return RacePhase::Paused;
    if (IsActiveSelf(Game_Elements.GameExit)) return RacePhase::ExitDialog;
    if (GameManager::Instance(Context()).GameStatus) {
        const bool frozen = GetWorld().GetTime().TimeScale() == 0.0f;
        return frozen && ResultDialogOpen() ? RacePhase::ResultShown : RacePhase::EndSequence;
    }
    if (Start_Countdown) return RacePhase::Countdown;
    if (IsActiveSelf(Game_Elements.Instruction_Panel)) return RacePhase::Briefing;
    return RacePhase::Racing;
}

// --- Messages and commands ---------------------------------------------------------------

void LevelManager::Enable_Barirrier() { SetActiveIfSet(Barirrer, true); }
void LevelManager::Disable_Barirrier() { SetActiveIfSet(Barirrer, false); }

void LevelManager::HideInstruction() {
    Start_Countdown = true;
    PauseEngineAudio(false);
    // Game time must run for the run-in: at scale 0 CountdownStep would add nothing to `check` and
    // the Loading cover would stay up.
    SetTimeScale(1.0f);
    SetActiveIfSet(Game_Elements.Instruction_Panel, false);
    SetActiveIfSet(Game_Elements.StartTimer_Obj, true);
}

void LevelManager::PauseGame() {
    // Besides marking the phase, this flag makes HandleBackKey ignore the back key.
    Is_Pause = true;
    SetTimeScale(0.0f);
    PauseEngineAudio(true);
}

void LevelManager::ResumeGame() {
    // The scale goes to 1 whatever it was before the pause; a countdown past its run-in freezes it
    // again on its next step.
    SetTimeScale(1.0f);
    Is_Pause = false;
    PauseEngineAudio(false);
}

void LevelManager::RetryLevel() {
    SetActiveIfSet(Game_Elements.LoadingScreen, true);
    // CurrentLevel is left alone, so the reloaded scene starts the same level again.
    GetWorld().ReloadScene();
}

void LevelManager::NextLevel() {
    if (Current == LevelCount()) return;
    // The newly loaded scene reads this number in ActivateLevel. The return above keeps it from
    // going past the last level.
    GameManager::Instance(Context()).CurrentLevel += 1;
    SetActiveIfSet(Game_Elements.LoadingScreen, true);
    GetWorld().LoadScene(scenes::kGameplay);
}

void LevelManager::MainMenu() {
    SetActiveIfSet(Game_Elements.LoadingScreen, true);
    GetWorld().LoadScene(scenes::kMainMenu);
}

void LevelManager::StopAllAudio() {
    CollectAudioSources();
    for (const Ref<AudioSource>& source : allAudioSources) {
        if (source) source->Stop();
    }
}

// Starts each source it finds, whether or not StopAllAudio was what silenced it.
void LevelManager::PlayAllAudio() {
    CollectAudioSources();
    for (const Ref<AudioSource>& source : allAudioSources) {
        if (source) source->Play();
    }
}

void LevelManager::CollectAudioSources() {
    // The list is rebuilt on each call, so it takes in sources created since the last one and
    // holds no stale entries.
    allAudioSources.clear();
    for (AudioSource* source : GetWorld().FindComponents<AudioSource>()) allAudioSources.emplace_back(source);
}

// 0 shows the native ad and 1 hides it; other values send nothing.
void LevelManager::ShowAds(int sequence) {
    if (sequence == 0) SendToAds(kShowNativeAd);
    if (sequence == 1) SendToAds(kHideNativeAd);
}

// --- Helpers ---------------------------------------------------------------------------

void LevelManager::SendToAds(const Message<>& message) {
    // With no ads object found, the message is dropped and the race carries on.
    if (ads) ads->Send(message);
}

void LevelManager::SetTimeScale(float scale) { GetWorld().GetTime().SetTimeScale(scale); }

void LevelManager::PauseEngineAudio(bool paused) {
    // The call goes to the AudioSystem as a whole; no engine sources are picked out here.
    if (AudioSystem* audio = GetWorld().GetService<AudioSystem>()) audio->SetPaused(paused);
}

}  // namespace gf
