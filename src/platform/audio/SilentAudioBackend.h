#pragma once

#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace gf {

/// The headless device: plays nothing and remembers what it was told, so tests and the trace
/// can check what a real device would be doing.
class SilentAudioBackend final : public AudioBackend {
public:
    /// What the device holds for one voice.
    struct VoiceMirror {
        VoiceParams params;
        AudioClipPtr clip;         ///< last clip played, kept after a stop
        double startOffset = 0.0;  ///< offset of the last PlayVoice or SeekVoice
        bool playing = false;
        bool paused = false;
    };

    void CreateVoice(VoiceId voice) override;
    void DestroyVoice(VoiceId voice) override;
    void SetVoiceParams(VoiceId voice, const VoiceParams& params) override;
    void PlayVoice(VoiceId voice, const AudioClipPtr& clip, double offsetSeconds) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SeekVoice(VoiceId voice, double offsetSeconds) override;
    void SetListener(const ListenerPose& pose) override { listener_ = pose; }
    void SetPaused(bool paused) override { paused_ = paused; }

    /// The voice, or nullptr when it does not exist.
    const VoiceMirror* Voice(VoiceId voice) const;
    std::size_t VoiceCount() const { return voices_.size(); }
    std::size_t PlayingVoiceCount() const;
    const ListenerPose& Listener() const { return listener_; }
    bool Paused() const { return paused_; }

private:
    using Entry = std::pair<VoiceId, VoiceMirror>;

    /// The voice or nullptr, with a misuse report for an id that was never created.
    VoiceMirror* Find(VoiceId voice);

    /// Sorted by id. A flat list rather than a map, so a shot's voice costs no allocation once
    /// the list has grown to the most voices the game has had at once.
    std::vector<Entry> voices_;
    ListenerPose listener_;
    bool paused_ = false;
};

}  // namespace gf
