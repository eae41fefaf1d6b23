/*
 * Turns a source's settings and transform into voice parameters, and drives one main voice plus a
 * list of one-shot voices. Play and PlayOneShot send the parameters, start the voice and then
 * report to the AudioSystem, which calls Advance once per frame until the source is silent.
 * OnEnabled has to come first: it sets live_ and has the system open the main voice. The numeric
 * setters just store a value, which reaches the voices at the next Play or Advance.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
// A one-shot mixes like its source, scaled, and never loops.
VoiceParams OneShotParams(VoiceParams params, float volumeScale) {
    // Just the upper end needs a cap, since neither factor is negative: volume 0.5 with scale 3
    // gives 1.5 and is cut to 1.
    params.volume = std::min(params.volume * volumeScale, 1.0f);
    params.loop = false;
    return params;
}
}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // The voice holds its own clip pointer, so without this stop the old clip would play on while
    // Clip() already names the new one.
    main_.Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN fails every comparison and would pass through clamp unchanged, so non-finite values are
    // refused first and the old setting stays.
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isfinite(pitch)) pitch_ = pitch;
}

void AudioSource::SetSpatialBlend(float blend) {
    if (std::isfinite(blend)) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float distance) {
    if (!std::isfinite(distance)) return;
    minDistance_ = std::max(distance, 0.0f);
    // Raising the minimum pushes the maximum up: from 1 and 500, a minimum of 600 leaves both at
    // 600.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float distance) {
    // Here the minimum wins. To go from 600/600 down to 1/5, set the minimum first; the other way
    // round the maximum stays at 600.
    if (std::isfinite(distance)) maxDistance_ = std::max(distance, minDistance_);
}

void AudioSource::SetDopplerLevel(float level) {
    if (std::isfinite(level)) dopplerLevel_ = std::clamp(level, 0.0f, 5.0f);
}

bool AudioSource::CanPlay(const char* what) const {
    if (live_) return true;
    LogWarningOnce(std::string("audio source on '") + Object().Name() + "': " + what +
                   " ignored while the source is disabled or its object inactive");
    return false;
}

std::int64_t AudioSource::CurrentFrame() const { return GetWorld().GetTime().FrameCount(); }

void AudioSource::Play() {
    if (!clip_ || !CanPlay("Play")) return;
    const glm::vec3 position = GetTransform().Position();
    // Without this, a source that moved 50 units while silent would get that whole distance as one
    // frame's velocity. If something is already sounding, the value must stay, because Advance
    // measures from it.
    if (IsSilent()) lastPosition_ = position;  // not followed while silent
    // Sent before the start, so the clip begins with the current mix. Velocity is zero until
    // Advance has measured a movement.
    main_.SetParams(MixParams(position, {}));
    main_.Play(clip_, CurrentFrame());
    if (system_) system_->Sounding(*this);
}

void AudioSource::Stop() {
    main_.Stop();
    // AudioVoice has no destructor that closes it, so clearing the list alone would leave the
    // device voices behind.
    for (OneShot& shot : oneShots_) shot.voice.Close();
    oneShots_.clear();
}

void AudioSource::Pause() {
    main_.SetPaused(true);
    for (OneShot& shot : oneShots_) shot.voice.SetPaused(true);
}

void AudioSource::UnPause() {
    main_.SetPaused(false);
    for (OneShot& shot : oneShots_) shot.voice.SetPaused(false);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !CanPlay("PlayOneShot")) return;
    if (!system_) {
        // Nothing would ever finish it: one-shots would pile up.
        LogWarningOnce("PlayOneShot ignored: the world has no AudioSystem");
        return;
    }
    // A negative scale becomes 0, and a non-finite one counts as 1.
    OneShot shot{AudioVoice{}, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f};
    // Opened before SetParams and Play, which tell the device nothing while a voice has no
    // backend.
    system_->OpenVoice(shot.voice);
    const glm::vec3 position = GetTransform().Position();
    if (IsSilent()) lastPosition_ = position;  // not followed while silent
    shot.voice.SetParams(OneShotParams(MixParams(position, {}), shot.volumeScale));
    shot.voice.Play(std::move(clip), CurrentFrame());
    // The move copies the backend pointer and id; the local left behind closes nothing when it
    // goes out of scope.
    oneShots_.push_back(std::move(shot));
    system_->Sounding(*this);
}

VoiceParams AudioSource::MixParams(const glm::vec3& position, const glm::vec3& velocity) const {
    VoiceParams params;
    params.volume = volume_;
    params.pitch = pitch_;
    params.mute = mute_;
    params.loop = loop_;
    params.spatialBlend = spatialBlend_;
    params.minDistance = minDistance_;
    params.maxDistance = maxDistance_;
    params.dopplerLevel = dopplerLevel_;
    params.rolloff = rolloff_;
    params.position = position;
    params.velocity = velocity;
    return params;
}

void AudioSource::Advance(double playSeconds, double frameSeconds, std::int64_t frame, bool heard) {
    // A silent source has nothing to mix: Play and PlayOneShot send its parameters afresh.
    if (IsSilent()) return;
    if (!heard) {
        main_.SetPace(pitch_, loop_);
        main_.Advance(playSeconds, frame);
        if (!oneShots_.empty()) AdvanceOneShots(playSeconds, frame, nullptr);
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    // Moving 0.5 units in a frame of 0.02 s gives 25 units per second. A frame without game time
    // gives zero instead of a division by zero.
    const glm::vec3 velocity =
        frameSeconds > 0.0 ? (position - lastPosition_) / static_cast<float>(frameSeconds) : glm::vec3(0.0f);
    lastPosition_ = position;
    const VoiceParams params = MixParams(position, velocity);
    main_.SetParams(params);
    main_.Advance(playSeconds, frame);
    if (!oneShots_.empty()) AdvanceOneShots(playSeconds, frame, &params);
}

void AudioSource::AdvanceOneShots(double playSeconds, std::int64_t frame, const VoiceParams* heardAs) {
    for (OneShot& shot : oneShots_) {
        if (heardAs) {
            shot.voice.SetParams(OneShotParams(*heardAs, shot.volumeScale));
        } else {
            // Loop stays false even on a looping source, or the one-shot would wrap forever and
            // never leave the list.
            shot.voice.SetPace(pitch_, false);
        }
        shot.voice.Advance(playSeconds, frame);
        // Closing destroys the device voice while its id is still known; the erase below then
        // drops the entry. A paused one-shot still counts as playing and stays.
        if (!shot.voice.Playing()) shot.voice.Close();
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.voice.Playing(); });
}

void AudioSource::OnAttached() { oneShots_ = OneShotList(OneShotList::allocator_type(GetWorld().Storage())); }

void AudioSource::OnEnabled() {
    live_ = true;
    lastPosition_ = GetTransform().Position();
    system_ = GetWorld().GetService<AudioSystem>();
    // Opens the main voice. This and live_ must be in place before Play, which would otherwise be
    // refused or not reach the device.
    if (system_) system_->Register(*this);
    if (playOnAwake_) Play();
}

void AudioSource::OnDisabled() {
    // Closes the one-shots as well; Unregister then closes just the main voice, so system_ may be
    // cleared only after it.
    Stop();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
    live_ = false;
}

}  // namespace gf
