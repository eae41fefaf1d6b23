/*
 * Resets the run's global state when the menu opens, then turns button presses into scene loads,
 * stored settings, links and messages to the ads object. Sound goes through one path: OnStart and
 * the buttons both call Sound_ON or Sound_OFF, which store the choice and then start or stop the
 * audio sources found in the world at that moment. Services are looked up at each use, and a
 * missing one just skips its step.
 */
#include "frontend/MainMenu.h"

#include "core/AdMessages.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "core/SceneRefs.h"
#include "core/StoredKeys.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
constexpr int kSoundOn = 0;
constexpr int kSoundOff = 1;
}  // namespace

void MainMenu::OnStart() {
    World& world = GetWorld();
    if (AppServices* app = world.GetService<AppServices>()) {
        app->SetScreenSleep(false);
        app->SetTargetFrameRate(kFrameRate);
    }
    // A race may have been left frozen (result dialog, pause) with its audio held.
    world.GetTime().SetTimeScale(1.0f);
    if (AudioSystem* audio = world.GetService<AudioSystem>()) audio->SetPaused(false);

    // A stored value other than 0 or 1 matches neither branch below, leaving the key, the sources
    // and both marks as they are.
    const int sound = ReadKey(Context().Settings(), keys::kSoundStatus);
    if (sound == kSoundOn) {
        Sound_ON();
        SetActiveIfSet(s_off, true);
        SetActiveIfSet(s_on, false);
    }
    if (sound == kSoundOff) {
        Sound_OFF();
        SetActiveIfSet(s_off, false);
        SetActiveIfSet(s_on, true);
    }
}

void MainMenu::OnUpdate() {
    // The lookup comes before the key check, so an ads object found in this frame can already
    // receive the messages sent by Show_NativeAds.
    if (!ads) ads = GetWorld().Find(kAdsObjectName);
    const Input* input = GetWorld().GetService<Input>();
    if (input && input->BackKeyHeld()) {
        SetActiveIfSet(ExitDialog, true);
        Show_NativeAds(1);
    }
}

void MainMenu::PlayBtn() { GetWorld().LoadScene(scenes::kModeSelection); }

void MainMenu::Exit() {
    if (AppServices* app = GetWorld().GetService<AppServices>()) app->Quit();
}

void MainMenu::Sound_ON() {
    WriteKey(Context().Settings(), keys::kSoundStatus, kSoundOn);
    PlayAllAudio();
}

void MainMenu::Sound_OFF() {
    WriteKey(Context().Settings(), keys::kSoundStatus, kSoundOff);
    StopAllAudio();
}

void MainMenu::RateUsBtn() { OpenLink(RateUsLink); }

void MainMenu::RateLater() { Preferences::Instance(Context()).SetIsRate(0); }

void MainMenu::MoreFunBtn() { OpenLink(MoreGamesLink); }

void MainMenu::Show_NativeAds(int value) {
    // Messages sent before the ads object is found are dropped, not queued.
    if (!ads) return;
    if (value == 1) {
        ads->Send(kHideBanner);
        ads->Send(kShowNativeAd);
    } else if (value == 0) {
        ads->Send(kShowBanner);
        ads->Send(kHideNativeAd);
    }
}

void MainMenu::PlayAllAudio() {
    CollectAudioSources();
    for (const Ref<AudioSource>& source : allAudioSources) {
        if (source) source->Play();
    }
}

void MainMenu::StopAllAudio() {
    CollectAudioSources();
    for (const Ref<AudioSource>& source : allAudioSources) {
        if (source) source->Stop();
    }
}

void MainMenu::OpenLink(const std::string& url) {
    if (AppServices* app = GetWorld().GetService<AppServices>()) app->OpenUrl(url);
}

// The list is rebuilt for each play or stop, so sources added to the world since the last sound
// change are included and old entries do not pile up.
void MainMenu::CollectAudioSources() {
    allAudioSources.clear();
    for (AudioSource* source : GetWorld().FindComponents<AudioSource>()) allAudioSources.emplace_back(source);
}

}  // namespace gf
