/*
 * Records voice commands in a list sorted by voice id instead of making sound. Commands that
 * change an existing voice's state look it up through Find, which reports an unknown id and leaves
 * the command without effect. Creating and destroying do their own lookup, because they need the
 * position in the list.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"

namespace gf {
namespace {

/// Where the voice is, or would go, in a list sorted by id.
template <class Voices>
auto Slot(Voices& voices, VoiceId voice) {
    // Binary search for the first id not below the one asked for: among 1, 3 and 5, asking for 4
    // gives the slot of 5.
    return std::lower_bound(voices.begin(), voices.end(), voice,
                            [](const auto& entry, VoiceId id) { return entry.first < id; });
}

template <class Voices>
bool Holds(Voices& voices, VoiceId voice, decltype(voices.begin()) slot) {
    // The slot may be the end or belong to a higher id, so both are checked, the end first because
    // it must not be dereferenced.
    return slot != voices.end() && slot->first == voice;
}

}  // namespace

void SilentAudioBackend::CreateVoice(VoiceId voice) {
    const auto slot = Slot(voices_, voice);
    if (Holds(voices_, voice, slot)) {
        ReportMisuse("audio voice " + std::to_string(voice) + " created twice");
        return;
    }
    // Inserting at the found slot keeps the list sorted. AudioSystem hands out rising ids, so a
    // new voice normally lands at the end and shifts nothing.
    voices_.insert(slot, {voice, VoiceMirror{}});
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
    const auto slot = Slot(voices_, voice);
    if (!Holds(voices_, voice, slot)) {
        ReportMisuse("audio voice " + std::to_string(voice) + " destroyed but unknown");
        return;
    }
    voices_.erase(slot);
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
    const auto slot = Slot(voices_, voice);
    // Unlike Find, an unknown id is not reported. The pointer leads into the vector, so creating
    // or destroying a voice can invalidate it.
    return Holds(voices_, voice, slot) ? &slot->second : nullptr;
}

std::size_t SilentAudioBackend::PlayingVoiceCount() const {
    // No time passes in this backend: a voice counts as playing until StopVoice arrives, which
    // AudioVoice sends when a clip reaches its end.
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const auto& entry) { return entry.second.playing; }));
}

SilentAudioBackend::VoiceMirror* SilentAudioBackend::Find(VoiceId voice) {
    if (const auto slot = Slot(voices_, voice); Holds(voices_, voice, slot)) return &slot->second;
    ReportMisuse("audio voice " + std::to_string(voice) + " used before it was created");
    return nullptr;
}

}  // namespace gf
