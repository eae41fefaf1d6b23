#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"

namespace gf {

void SilentAudioBackend::CreateVoice(VoiceId voice) {
    if (!voices_.try_emplace(voice).second) ReportMisuse("audio voice " + std::to_string(voice) + " created twice");
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
    if (voices_.erase(voice) == 0) ReportMisuse("audio voice " + std::to_string(voice) + " destroyed but unknown");
}

void SilentAudioBackend::SetVoiceParams(VoiceId voice, const VoiceParams& params) {
    if (VoiceMirror* mirror = Find(voice)) mirror->params = params;
}

void SilentAudioBackend::PlayVoice(VoiceId voice, const AudioClipPtr& clip, double offsetSeconds) {
    if (VoiceMirror* mirror = Find(voice)) {
        mirror->clip = clip;
        mirror->startOffset = offsetSeconds;
        mirror->playing = true;
        mirror->paused = false;
    }
}

void SilentAudioBackend::StopVoice(VoiceId voice) {
    if (VoiceMirror* mirror = Find(voice)) {
        mirror->playing = false;
        mirror->paused = false;
    }
}

void SilentAudioBackend::SetVoicePaused(VoiceId voice, bool paused) {
    if (VoiceMirror* mirror = Find(voice)) mirror->paused = paused;
}

void SilentAudioBackend::SeekVoice(VoiceId voice, double offsetSeconds) {
    if (VoiceMirror* mirror = Find(voice)) mirror->startOffset = offsetSeconds;
}

const SilentAudioBackend::VoiceMirror* SilentAudioBackend::Voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

std::size_t SilentAudioBackend::PlayingVoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const auto& entry) { return entry.second.playing; }));
}

SilentAudioBackend::VoiceMirror* SilentAudioBackend::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) return &it->second;
    ReportMisuse("audio voice " + std::to_string(voice) + " used before it was created");
    return nullptr;
}

}  // namespace gf
