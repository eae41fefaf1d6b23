#pragma once

#include <vector>

#include "platform/audio/AudioVoice.h"
#include "platform/base/BlockRecycler.h"
#include "platform/scene/Component.h"

namespace gf {

class AudioSystem;

/// Plays clips from a scene object: one main clip (Play/Stop/Pause) plus any number of
/// overlapping one-shots. Playback runs in game time and advances at the end of every frame
/// (see AudioSystem). The source needs an AudioSystem in its world, added before the source is
/// enabled; without one it keeps its settings and state but never finishes a clip, and
/// one-shots are ignored.
///
/// A source plays only while it is enabled on an active object: switching either off stops
/// every clip, and switching back on starts the clip again when playOnAwake is set.
class AudioSource final : public Component {
public:
    explicit AudioSource(AudioClipPtr clip = nullptr) : clip_(std::move(clip)) {}

    // --- Settings -----------------------------------------------------------------
    const AudioClipPtr& Clip() const { return clip_; }
    /// Assigning another clip stops the main clip (one-shots go on); the same clip changes nothing.
    void SetClip(AudioClipPtr clip);
    float Volume() const { return volume_; }
    /// Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Playback rate (2 plays twice as fast and ends in half the time). 0 or below holds the
    /// position; a non-finite value is refused.
    void SetPitch(float pitch);
    bool Mute() const { return mute_; }
    /// A muted source is silent but keeps playing and finishing as usual.
    void SetMute(bool mute) { mute_ = mute; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    /// Starts the main clip whenever the source becomes enabled on an active object.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float SpatialBlend() const { return spatialBlend_; }
    /// 0 plain stereo, 1 fully positional; clamped to [0, 1].
    void SetSpatialBlend(float blend);
    float MinDistance() const { return minDistance_; }
    float MaxDistance() const { return maxDistance_; }
    /// Distances are at least 0; the maximum is kept at or above the minimum.
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    float DopplerLevel() const { return dopplerLevel_; }
    /// Clamped to [0, 5].
    void SetDopplerLevel(float level);
    AudioRolloff Rolloff() const { return rolloff_; }
    void SetRolloff(AudioRolloff mode) { rolloff_ = mode; }

    // --- Playback -----------------------------------------------------------------
    /// Starts the main clip from its beginning (restarting it if it was playing or paused).
    /// Ignored without a clip or while the source is disabled or its object inactive.
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Holds the main clip and the one-shots where they are; UnPause resumes them.
    void Pause();
    void UnPause();
    /// The main clip is playing (paused by Pause() reads false; the global pause does not).
    bool IsPlaying() const { return main_.Playing() && !main_.Paused(); }
    bool IsPaused() const { return main_.Paused(); }
    /// Main clip position in seconds of clip time; 0 while stopped.
    double PlaybackTime() const { return main_.Position(); }
    /// Seeks the playing or paused main clip, clamped to the clip's length.
    void SetPlaybackTime(double seconds) { main_.Seek(seconds); }
    /// Plays `clip` once over whatever this source plays, at volume × volumeScale, with the
    /// source's other settings. Ignored for a null clip, an inactive source or a world
    /// without an AudioSystem.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    /// One-shots still sounding.
    int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

    /// Keeps the one-shot list in the world's recycled memory.
    void OnAttached();
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;

    struct OneShot {
        AudioVoice voice;
        float volumeScale;
    };
    using OneShotList = std::vector<OneShot, RecyclingAllocator<OneShot>>;

    /// The mix parameters at `position`, moving at `velocity`.
    VoiceParams MixParams(const glm::vec3& position, const glm::vec3& velocity) const;
    /// Sends the mix parameters, advances every clip by `playSeconds` and drops finished
    /// one-shots. `frameSeconds` is the frame's game time, for the doppler velocity. A silent
    /// source is skipped; in a run nobody hears (`heard` false) the voices only keep time, with
    /// no position or mix sent. Called once per frame by the AudioSystem.
    void Advance(double playSeconds, double frameSeconds, std::int64_t frame, bool heard);
    bool IsSilent() const { return !main_.Playing() && oneShots_.empty(); }
    bool CanPlay(const char* what) const;
    std::int64_t CurrentFrame() const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    float dopplerLevel_ = 1.0f;
    AudioRolloff rolloff_ = AudioRolloff::Logarithmic;

    AudioSystem* system_ = nullptr;  // set while enabled; services outlive scene objects
    bool live_ = false;
    bool listedSounding_ = false;  // in the system's sounding list
    AudioVoice main_;
    OneShotList oneShots_;
    glm::vec3 lastPosition_{0.0f};
};

}  // namespace gf
