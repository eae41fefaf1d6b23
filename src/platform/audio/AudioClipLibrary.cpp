/*
 * Stores shared clips in a map ordered by name, which is why Names comes out sorted without a
 * sort.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/base/Log.h"

namespace gf {

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    // Samples are dropped as a clip is added, so KeepSamples must be called before Add and does
    // not change clips already stored.
    if (!keepSamples_) clip = clip->WithoutSamples();
    // Passes a copy of the pointer, leaving clip usable for the warning and the replacement below.
    auto [it, inserted] = clips_.try_emplace(clip->Name(), clip);
    if (!inserted) {
        LogWarning("audio clip '" + clip->Name() + "' added twice; the later one replaces it");
        it->second = std::move(clip);
    }
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    LogWarningOnce("no audio clip named '" + std::string(name) + "'");
    return nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& entry : clips_) names.push_back(entry.first);
    return names;
}

}  // namespace gf
