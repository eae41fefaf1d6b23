#pragma once

#include <cstdint>

#include "platform/audio/AudioBackend.h"

namespace gf {

/// One sounding clip: the clip, its playback position and state in game time, and the
/// matching voice on the device. The owner opens it on a backend, drives it every frame and
/// closes it explicitly; a voice that was never opened keeps its state but tells no device.
class AudioVoice {
public:
    /// Binds the voice to a device voice and creates it there.
    void Open(AudioBackend& backend, VoiceId id);
    /// Stops and destroys the device voice; the voice keeps its clip but no longer plays.
    void Close();
    bool IsOpen() const { return backend_ != nullptr; }
    VoiceId Id() const { return id_; }

    /// Plays `clip` from the start. `frame` is the current frame: the voice first advances in
    /// the frame after it, the first frame whose time it actually sounds for.
    void Play(AudioClipPtr clip, std::int64_t frame);
    void Stop();
    void SetPaused(bool paused);
    /// Moves to `seconds` of clip time, clamped to the clip. Ignored while stopped.
    void Seek(double seconds);

    bool Playing() const { return playing_; }
    bool Paused() const { return paused_; }
    /// Clip time in seconds; 0 while stopped.
    double Position() const { return position_; }
    const AudioClipPtr& Clip() const { return clip_; }

    /// Sets the mix parameters, telling the device when they changed.
    void SetParams(const VoiceParams& params);
    const VoiceParams& Params() const { return params_; }
    /// Only the parameters playback time depends on, for a run nobody hears: the device is not
    /// told, and the rest of the mix stays as last set.
    void SetPace(float pitch, bool loop) {
        params_.pitch = pitch;
        params_.loop = loop;
    }

    /// Advances playing, unpaused voices by `seconds` of game time times the pitch (pitch 0
    /// or below holds the position). A looping voice wraps; any other stops at the clip's
    /// end. A voice started in `frame` does not move yet.
    void Advance(double seconds, std::int64_t frame);

private:
    AudioBackend* backend_ = nullptr;
    VoiceId id_ = 0;
    AudioClipPtr clip_;
    VoiceParams params_;
    bool paramsSent_ = false;
    double position_ = 0.0;
    std::int64_t startFrame_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace gf
