#pragma once

#include <string>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class AudioSource;
class SceneObject;

/// The main menu (scene 0), where the game opens and where every other screen and the race
/// come back to. On entry it undoes what a race may have left behind (frozen time, paused
/// audio), keeps the screen awake at 60 frames per second and applies the stored sound setting.
/// Its buttons play, quit, switch the sound, rate the game and open the maker's other games;
/// the back key opens the exit dialog and swaps the banner for a native ad.
///
/// The sound commands write "Sound_Status" and start or stop the audio; showing `s_on` or
/// `s_off` after a press is the buttons' own binding.
class MainMenu : public Component {
public:
    static constexpr int kFrameRate = 60;

    void OnStart() override;
    void OnUpdate() override;

    // Button commands.
    void PlayBtn();
    void Exit();
    void Sound_ON();
    void Sound_OFF();
    void RateUsBtn();
    void RateLater();
    void MoreFunBtn();
    /// 1: banner hidden, native ad shown; 0: the other way round; anything else nothing.
    /// Skipped while there is no ads object.
    void Show_NativeAds(int value);
    void PlayAllAudio();
    void StopAllAudio();

    Ref<SceneObject> ExitDialog;
    /// The ad orchestrator's object, looked up by name every frame until found.
    Ref<SceneObject> ads;
    /// Shown while sound is off (pressing it switches sound on).
    Ref<SceneObject> s_on;
    /// Shown while sound is on.
    Ref<SceneObject> s_off;
    /// The game's page in the app store (rate us) and the maker's page (more games), from data.
    std::string RateUsLink;
    std::string MoreGamesLink;

private:
    void OpenLink(const std::string& url);
    void CollectAudioSources();

    std::vector<Ref<AudioSource>> allAudioSources;
};

}  // namespace gf
