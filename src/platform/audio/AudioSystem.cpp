/*
 * Owns the audio backend, hands out voice ids and moves playback on at the end of each frame. A
 * source that starts a clip enters the sounding list; EndFrame advances the listed sources, drops
 * those that fell silent, passes on the listener's pose and destroys finished temporaries. Sources
 * and listeners are held through Ref and tested before use, as their objects can go away between
 * frames.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {
    temporaries_.reserve(kTemporariesAhead);
    sounding_.reserve(kSoundingAhead);
    if (backend_) return;
    // No device: the silent one plays nothing, so its clips need their lengths, not their samples.
    backend_ = std::make_unique<SilentAudioBackend>();
    clips_.KeepSamples(false);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->SetPaused(paused);
}

SceneObject* AudioSystem::PlayClipAtPoint(AudioClipPtr clip, const glm::vec3& position, float volume) {
    if (!clip) return nullptr;
    SceneObject& object = world_.CreateObject("One shot audio");
    object.GetTransform().SetPosition(position);
    // Configured while inactive so it starts (on activation) with its final settings.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>(std::move(clip));
    // A non-finite volume is refused by the setter, which leaves the source at its default of 1.
    source.SetVolume(volume);
    source.SetSpatialBlend(1.0f);
    source.SetPlayOnAwake(true);
    // Activation leads to OnEnabled, which opens the main voice and, with playOnAwake set, starts
    // the clip.
    object.SetActive(true);
    temporaries_.emplace_back(source);
    return &object;
}

std::vector<AudioSourceState> AudioSystem::SourceStates() const {
    std::vector<AudioSourceState> states;
    for (const AudioSource* source : world_.FindComponents<AudioSource>(true)) {
        AudioSourceState state;
        state.object = source->Object().Name();
        state.clip = source->Clip() ? source->Clip()->Name() : std::string();
        state.playing = source->IsPlaying();
        state.paused = source->IsPaused();
        state.mute = source->Mute();
        state.loop = source->Loop();
        state.volume = source->Volume();
        state.pitch = source->Pitch();
        state.time = source->PlaybackTime();
        state.oneShots = source->OneShotCount();
        state.position = source->GetTransform().Position();
        states.push_back(std::move(state));
    }
    return states;
}

AudioListener* AudioSystem::ActiveListener() const {
    // Listeners are appended as they are enabled, so the first live entry is the oldest. Dead
    // entries are skipped here and erased at the next Register or Unregister of a listener.
    for (const Ref<AudioListener>& listener : listeners_) {
        if (listener) return listener.Get();
    }
    return nullptr;
}

void AudioSystem::EndFrame(World& world) {
    const Time& time = world.GetTime();
    const double frameSeconds = time.DeltaTime();
    // The global pause stops clip time alone. The voices keep their playing state, and velocities
    // are still measured over the true frame time.
    const double playSeconds = paused_ ? 0.0 : frameSeconds;
    // Nothing of an undrawn run is heard either: its voices only keep time.
    const bool heard = world.Context().Drawn();
    // Compacts the list in place and keeps its order: with A silent and B and C playing, B moves
    // to slot 0, C to slot 1, and the resize cuts the list to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sounding_.size(); ++i) {
        AudioSource* source = sounding_[i].Get();
        if (!source) continue;
        source->Advance(playSeconds, frameSeconds, time.FrameCount(), heard);
        // Tested after Advance, so a source whose last clip ends in this frame leaves the list in
        // the same pass.
        if (source->IsSilent()) {
            // Must be cleared whenever a source leaves the list; otherwise Sounding would turn it
            // away at its next Play and the clip would never advance.
            source->listedSounding_ = false;
            continue;
        }
        if (kept != i) sounding_[kept] = std::move(sounding_[i]);
        ++kept;
    }
    sounding_.resize(kept);
    if (heard) SyncListener(frameSeconds);
    // Runs after the sources have advanced, so a temporary that finished in this frame goes at
    // once.
    DestroyFinishedTemporaries();
}

void AudioSystem::Register(AudioSource& source) { OpenVoice(source.main_); }

// A source switched off has stopped: it falls silent and leaves the sounding list next frame.
void AudioSystem::Unregister(AudioSource& source) { source.main_.Close(); }

void AudioSystem::Sounding(AudioSource& source) {
    // A second entry would advance the source twice per frame, playing its clips at double speed.
    // A source switched off and on again within a frame is still flagged and listed, so it stays
    // in once.
    if (source.listedSounding_) return;
    source.listedSounding_ = true;
    sounding_.emplace_back(source);
}

void AudioSystem::Register(AudioListener& listener) {
    // Dead entries go first, so that the warning below counts living listeners.
    std::erase_if(listeners_, [](const Ref<AudioListener>& entry) { return !entry; });
    listeners_.emplace_back(listener);
    if (listeners_.size() > 1) {
        LogWarningOnce("more than one audio listener enabled; sound is heard from the first one");
    }
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& entry) { return !entry || entry.Get() == &listener; });
}

// Ids count up from 1 and are not handed out again; 0 is what a closed AudioVoice holds.
void AudioSystem::OpenVoice(AudioVoice& voice) { voice.Open(*backend_, nextVoice_++); }

void AudioSystem::SyncListener(double frameSeconds) {
    const AudioListener* listener = ActiveListener();
    if (!listener) return;
    const Transform& transform = listener->GetTransform();
    ListenerPose pose;
    pose.position = transform.Position();
    pose.forward = transform.Forward();
    pose.up = transform.Up();
    // The first pose has no earlier one to measure from, so its velocity keeps the default. Later,
    // 2 units in 0.5 s give 4 units per second.
    if (listenerSent_ && frameSeconds > 0.0) {
        pose.velocity = (pose.position - listenerPose_.position) / static_cast<float>(frameSeconds);
    }
    if (listenerSent_ && pose == listenerPose_) return;
    listenerPose_ = pose;
    listenerSent_ = true;
    backend_->SetListener(pose);
}

void AudioSystem::DestroyFinishedTemporaries() {
    std::erase_if(temporaries_, [this](const Ref<AudioSource>& source) {
        if (!source) return true;
        // Not live yet: its object is still being built and it has not started.
        if (!source->live_ || !source->IsSilent()) return false;
        world_.Destroy(source->Object());
        // Dropping the entry in the same pass means destruction is requested once per temporary.
        return true;
    });
}

}  // namespace gf
