#pragma once

#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "app/window/DeviceCache.h"
#include "platform/audio/AudioBackend.h"

namespace gf {

/// The window build's sound device: OpenAL Soft, one AL source per voice, one AL buffer per
/// clip (uploaded the first time it plays, released when the clip is gone).
///
/// Positions, velocities and the listener go from our left-handed world (+Z forward) to
/// OpenAL's right-handed one by flipping Z. Voices with a spatial blend of 0.5 or more are
/// positional; the rest play as plain stereo at the listener. Logarithmic rolloff is
/// OpenAL's inverse-distance-clamped model, Linear (and Custom) the linear-clamped one that
/// is silent beyond the maximum distance. The doppler level scales the velocity the device
/// hears. Pitch is clamped to what the device plays (0.01..8).
class OpenAlBackend final : public AudioBackend {
public:
    /// The default output device, or nullptr after one warning on `log` when there is none.
    static std::unique_ptr<OpenAlBackend> OpenDefault(std::ostream& log);
    /// A device that renders into memory (ALC_SOFT_loopback), stereo float at `sampleRate`,
    /// for tests; nullptr when the extension is missing.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    /// Loopback devices only: mixes the next `frames` sample frames, interleaved left/right.
    std::vector<float> Render(int frames);

    void CreateVoice(VoiceId voice) override;
    void DestroyVoice(VoiceId voice) override;
    void SetVoiceParams(VoiceId voice, const VoiceParams& params) override;
    void PlayVoice(VoiceId voice, const AudioClipPtr& clip, double offsetSeconds) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SeekVoice(VoiceId voice, double offsetSeconds) override;
    void SetListener(const ListenerPose& pose) override;
    void SetPaused(bool paused) override;

private:
    class ClipBuffer;
    struct Voice {
        unsigned source = 0;
        bool started = false;  // playing or paused rather than stopped
        bool paused = false;
    };

    OpenAlBackend(void* device, void* context, bool loopback);
    bool MakeCurrent() const;
    Voice* Find(VoiceId voice);
    /// Pauses or resumes the AL source to match the voice's and the global pause.
    void ApplyPause(const Voice& voice) const;

    void* device_;
    void* context_;
    bool loopback_;
    bool perSourceDistanceModel_ = false;
    bool paused_ = false;
    std::unordered_map<VoiceId, Voice> voices_;
    DeviceCache<AudioClip, ClipBuffer> buffers_;
};

}  // namespace gf
