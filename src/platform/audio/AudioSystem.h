#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/base/Handle.h"
#include "platform/scene/WorldService.h"

namespace gf {

class AudioListener;
class AudioSource;
class AudioVoice;
class SceneObject;

/// What one audio source is doing, for the trace and tests.
struct AudioSourceState {
    std::string object;    ///< name of the source's scene object
    std::string clip;      ///< main clip's name, empty without one
    bool playing = false;  ///< main clip playing (not paused)
    bool paused = false;
    bool mute = false;
    bool loop = false;
    float volume = 0.0f;
    float pitch = 0.0f;
    double time = 0.0;  ///< main clip position, seconds
    int oneShots = 0;   ///< one-shots still sounding
    glm::vec3 position{0.0f};
};

/// The world's audio: the clip library, the device backend, every enabled audio source and
/// listener, and the global pause.
///
/// Playback advances in EndFrame, the last point of every frame, by the frame's game time
/// (scaled, so a time scale of 0 holds every sound, and nothing moves while globally paused).
/// A clip started during a frame first advances in the next one. In the same pass the sources'
/// mix parameters and the listener's pose go to the backend (not in an undrawn run, which
/// nobody hears: there the voices only keep time), and temporary sources from
/// PlayClipAtPoint that have finished are destroyed.
class AudioSystem final : public WorldService {
public:
    /// The backend defaults to the silent one of the headless build.
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    AudioClipLibrary& Clips() { return clips_; }
    const AudioClipLibrary& Clips() const { return clips_; }
    AudioBackend& Backend() { return *backend_; }

    /// Holds every sound where it is (briefings, the pause menu) until unpaused. Sources keep
    /// reporting IsPlaying, and new clips may start; they wait too.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    /// Plays `clip` once at a world position from a temporary, fully positional source on a
    /// new object named "One shot audio", destroyed once the clip has finished. Returns that
    /// object, or nullptr for a null clip. A scene load removes it like any other object.
    SceneObject* PlayClipAtPoint(AudioClipPtr clip, const glm::vec3& position, float volume = 1.0f);

    /// Every audio source in the world (inactive ones included), in creation order.
    std::vector<AudioSourceState> SourceStates() const;
    /// The listener positional sound is heard from, or nullptr.
    AudioListener* ActiveListener() const;

    void EndFrame(World& world) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    /// A fresh device voice for `voice`.
    void OpenVoice(AudioVoice& voice);
    /// `source` has started a clip: it is advanced every frame until it falls silent.
    void Sounding(AudioSource& source);
    void SyncListener(double frameSeconds);
    void DestroyFinishedTemporaries();

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    AudioClipLibrary clips_;
    /// The enabled sources that were sounding at the last look, each once, in the order they
    /// started; silent ones have nothing to advance and are left out until they play again.
    std::vector<Ref<AudioSource>> sounding_;
    static constexpr std::size_t kSoundingAhead = 128;
    std::vector<Ref<AudioListener>> listeners_;
    /// Temporary sources there is room for from the start.
    static constexpr std::size_t kTemporariesAhead = 64;
    std::vector<Ref<AudioSource>> temporaries_;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
    ListenerPose listenerPose_;
    bool listenerSent_ = false;
};

}  // namespace gf
