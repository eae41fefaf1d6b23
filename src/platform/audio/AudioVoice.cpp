/*
 * Tracks one clip's position and play state in game time and passes changes on to a device voice
 * while one is open. The position kept here, not the device, decides when a clip wraps or ends.
 * The usual order is Open, SetParams, Play, Advance once per frame, then Close.
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace gf {
namespace {
// Frame times are floats; a clip counts as finished this close to its end.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void AudioVoice::Open(AudioBackend& backend, VoiceId id) {
    backend_ = &backend;
    id_ = id;
    // A new device voice knows no parameters, so the next SetParams must go out even if the values
    // are unchanged.
    paramsSent_ = false;
    backend_->CreateVoice(id_);
}

void AudioVoice::Close() {
    // Comes first because it still needs the backend and id to stop the device voice before it is
    // destroyed.
    Stop();
    if (backend_) backend_->DestroyVoice(id_);
    backend_ = nullptr;
    id_ = 0;
}

void AudioVoice::Play(AudioClipPtr clip, std::int64_t frame) {
    clip_ = std::move(clip);
    position_ = 0.0;
    startFrame_ = frame;
    playing_ = true;
    paused_ = false;
    if (!backend_) return;
    if (!paramsSent_) SetParams(params_);
    backend_->PlayVoice(id_, clip_, 0.0);
}

void AudioVoice::Stop() {
    const bool wasPlaying = playing_;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    if (wasPlaying && backend_) backend_->StopVoice(id_);
}

void AudioVoice::SetPaused(bool paused) {
    if (!playing_ || paused == paused_) return;
    paused_ = paused;
    if (backend_) backend_->SetVoicePaused(id_, paused);
}

void AudioVoice::Seek(double seconds) {
    if (!playing_ || !clip_ || !std::isfinite(seconds)) return;
    position_ = std::clamp(seconds, 0.0, clip_->Length());
    if (backend_) backend_->SeekVoice(id_, position_);
}

void AudioVoice::SetParams(const VoiceParams& params) {
    if (paramsSent_ && params == params_) return;
    params_ = params;
    if (!backend_) return;
    backend_->SetVoiceParams(id_, params_);
    paramsSent_ = true;
}

void AudioVoice::Advance(double seconds, std::int64_t frame) {
    if (!playing_ || paused_ || frame <= startFrame_) return;
    const double length = clip_ ? clip_->Length() : 0.0;
    position_ += seconds * std::max(static_cast<double>(params_.pitch), 0.0);
    // With a length of 2 s, a position of 1.9999995 already counts as the end.
    if (position_ + kEndTolerance < length) return;
    if (params_.loop && length > 0.0) {
        // Keeps the overshoot: position 5 in a 2 s clip becomes 1. A clip of zero length cannot
        // wrap and stops even when looping.
        position_ = std::fmod(position_, length);
        return;
    }
    Stop();
}

}  // namespace gf
