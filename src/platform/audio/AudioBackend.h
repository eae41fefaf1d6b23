#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"

namespace gf {

/// How a positional sound fades between its minimum and maximum distance.
enum class AudioRolloff : std::uint8_t {
    Logarithmic = 0,  ///< inverse-distance: loud near minDistance, a long quiet tail
    Linear = 1,       ///< full at minDistance falling in a straight line to silence at maxDistance
    Custom = 2,       ///< a device-defined curve; backends without one treat it as Linear
};

/// One playing sound on the device. Every audio source owns one voice for its clip and one
/// more per one-shot that is still sounding. Id 0 is never used.
using VoiceId = std::uint32_t;

/// Everything a device needs to mix a voice, sent whenever it changes.
struct VoiceParams {
    float volume = 1.0f;  ///< 0..1, one-shot scale included
    float pitch = 1.0f;   ///< playback rate; the device clamps values it cannot play
    bool mute = false;    ///< silent but still advancing
    bool loop = false;
    float spatialBlend = 0.0f;  ///< 0 plain stereo, 1 fully positional
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    glm::vec3 position{0.0f};  ///< world space
    glm::vec3 velocity{0.0f};  ///< world units per second of game time, for doppler

    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

/// Where the ears are: the active listener's world pose.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 velocity{0.0f};

    friend bool operator==(const ListenerPose&, const ListenerPose&) = default;
};

/// What a sound device implements. The engine keeps the authoritative playback state (each
/// voice's position, in game time) and tells the device what to do, so the window build and
/// the headless build agree frame for frame; the device only renders it.
///
/// Call order for one voice: CreateVoice, then any number of SetVoiceParams / PlayVoice /
/// SeekVoice / SetVoicePaused / StopVoice, then DestroyVoice. SetVoiceParams always precedes
/// the first PlayVoice. All calls come from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void CreateVoice(VoiceId voice) = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetVoiceParams(VoiceId voice, const VoiceParams& params) = 0;
    /// Starts `clip` from `offsetSeconds` (clip time, before pitch). Replaces what was playing.
    virtual void PlayVoice(VoiceId voice, const AudioClipPtr& clip, double offsetSeconds) = 0;
    /// Stops the voice; it stays created and may play again.
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void SeekVoice(VoiceId voice, double offsetSeconds) = 0;
    virtual void SetListener(const ListenerPose& pose) = 0;
    /// Global pause: every voice holds while set.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace gf
