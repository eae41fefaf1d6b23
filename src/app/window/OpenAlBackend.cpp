/*
 * Carries out voice commands on OpenAL sources, for a real output device or for a loopback device
 * that mixes into memory. Calls about an existing voice look it up by id, do nothing if it is
 * unknown, and make this object's context current before touching its source. Samples reach OpenAL
 * on the way through PlayVoice, which gets a 16-bit buffer from the cache shared by the voices.
 * Two pause flags, one global and one per voice, are combined in ApplyPause, so neither kind of
 * pause can undo the other. Teardown runs from sources to buffers to context to device, because
 * each depends on the next.
 */
#include "app/window/OpenAlBackend.h"

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <glm/geometric.hpp>

#include "platform/audio/AudioClip.h"

namespace gf {
namespace {

// Keeps the pitch strictly positive: a requested 0 or -1 plays at 0.01 instead of being passed on.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }

/// Our left-handed coordinates in OpenAL's right-handed ones.
void SetVector(ALuint source, ALenum parameter, const glm::vec3& v) { alSource3f(source, parameter, v.x, v.y, -v.z); }

/// A velocity for the Doppler effect: a camera cut or a respawn moves a listener or a source
/// farther in one frame than anything travels, and at the speed of sound the Doppler formula
/// divides by zero (the browser's OpenAL then fails on a non-finite playback rate). Such jumps
/// are held below it; non-finite values count as standing still.
glm::vec3 DopplerVelocity(const glm::vec3& velocity) {
    constexpr float kFastest = 200.0f;  // m/s, beyond any car or missile, well below sound's 343
    const float speed = glm::length(velocity);
    // One NaN or infinite component makes the length non-finite too, so this single test covers
    // all three axes.
    if (!std::isfinite(speed)) return glm::vec3(0.0f);
    // Scaling the whole vector keeps its direction: (300, 0, 400) has length 500, is multiplied by
    // 0.4 and becomes (120, 0, 160), length 200.
    return speed > kFastest ? velocity * (kFastest / speed) : velocity;
}

// A clip holds its samples as 16-bit integers or as floats; when the first pointer is null the
// second is dereferenced without a test.
std::vector<std::int16_t> ToInt16(const AudioClip& clip) {
    if (const auto* samples = clip.Int16s()) return *samples;
    std::vector<std::int16_t> out;
    const auto& floats = *clip.Floats();
    out.reserve(floats.size());
    // The clamp must come before the cast, since 1.5 would give 49150, which does not fit 16 bits.
    // Full scale maps to ±32767 and 0.5 to 16383.
    for (float s : floats) out.push_back(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    return out;
}

/// Keeps the sound libraries' own complaints off standard error while a device is probed:
/// with no sound card, ALSA and OpenAL print a page of errors, and the game says it once.
class QuietStderr {
public:
    // Duplicates the current standard error first, so the destructor has a descriptor to restore
    // from. If /dev/null cannot be opened, the output simply stays visible.
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

/// One clip's PCM in an AL buffer.
class OpenAlBackend::ClipBuffer {
public:
    explicit ClipBuffer(const AudioClip& clip) {
        alGenBuffers(1, &buffer_);
        const std::vector<std::int16_t> samples = ToInt16(clip);
        // OpenAL copies the data during this call, so the local vector may die afterwards. The
        // size is in bytes and covers all channels. A channel count other than 2 is uploaded as
        // mono, and OpenAL normally positions only mono buffers in space.
        alBufferData(buffer_, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
    }
    // OpenAL refuses to delete a buffer that is still attached to a source, so sources have to let
    // go of it first. The owning context must be current here.
    ~ClipBuffer() { alDeleteBuffers(1, &buffer_); }
    ClipBuffer(const ClipBuffer&) = delete;
    ClipBuffer& operator=(const ClipBuffer&) = delete;

    ALuint Id() const { return buffer_; }

private:
    ALuint buffer_ = 0;
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDefault(std::ostream& log) {
    ALCdevice* device = nullptr;
    {
        // The inner scope ends the silence before the warning below is written, which would
        // otherwise be lost if `log` leads to standard error.
        const QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        log << "warning: no audio device could be opened; the game runs silently\n";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // No backend object owns the device yet, so this failure path has to close it by hand.
        alcCloseDevice(device);
        log << "warning: the audio device refused a context; the game runs silently\n";
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    const auto open =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) return nullptr;
    // Key and value pairs ended by a 0. Stereo float has to match the two floats per frame that
    // Render allocates.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
}

OpenAlBackend::OpenAlBackend(void* device, void* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
    // The calls that follow act on whichever context is current, so this must come first.
    MakeCurrent();
    perSourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
    // Once enabled, each source follows its own model, which SetVoiceParams sets. Without the
    // extension, the context-wide inverse model below applies to linear voices as well.
    if (perSourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenAlBackend::~OpenAlBackend() {
    MakeCurrent();
    for (auto& [id, voice] : voices_) alDeleteSources(1, &voice.source);
    voices_.clear();
    // Empties the cache while the context still exists; left to the member's own destruction, the
    // buffers would be deleted after the context was gone.
    buffers_ = {};
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(Device(device_));
}

// The current context is process-wide, so a second backend may have replaced ours since the last
// call. Comparing first avoids a needless switch.
bool OpenAlBackend::MakeCurrent() const {
    return alcGetCurrentContext() == context_ || alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
}

std::vector<float> OpenAlBackend::Render(int frames) {
    // Two floats per frame, so 480 frames give 960 zeros. A negative count gives an empty vector,
    // and an ordinary device gives silence of the requested length.
    std::vector<float> samples(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return samples;
    MakeCurrent();
    const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Device(device_), "alcRenderSamplesSOFT"));
    if (render) render(Device(device_), samples.data(), frames);
    return samples;
}

OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void OpenAlBackend::CreateVoice(VoiceId voice) {
    MakeCurrent();
    Voice created;
    alGenSources(1, &created.source);
    voices_[voice] = created;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    if (Voice* found = Find(voice)) {
        MakeCurrent();
        alSourceStop(found->source);
        alDeleteSources(1, &found->source);
        voices_.erase(voice);
    }
}

void OpenAlBackend::SetVoiceParams(VoiceId voice, const VoiceParams& params) {
    Voice* found = Find(voice);
    if (!found) return;
    MakeCurrent();
    const ALuint source = found->source;
    alSourcef(source, AL_GAIN, params.mute ? 0.0f : std::clamp(params.volume, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, kMinPitch, kMaxPitch));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    const bool positional = params.spatialBlend >= 0.5f;
    // Relative to the listener at offset zero means exactly at the listener, so neither direction,
    // distance nor Doppler changes the sound. The distance settings can then be left as they were.
    alSourcei(source, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
    if (!positional) {
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        return;
    }
    SetVector(source, AL_POSITION, params.position);
    // The level is applied before the speed limit: 50 m/s at level 5 becomes 250 and is held to
    // 200. A negative level counts as 0.
    SetVector(source, AL_VELOCITY, DopplerVelocity(params.velocity * std::max(params.dopplerLevel, 0.0f)));
    // The floor keeps the inverse formula, which divides by a sum built on this distance, from
    // degenerating at zero.
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(params.minDistance, 1e-3f));
    // The linear formula divides by maximum minus reference, so the two must differ: a minimum of
    // 10 with a maximum of 5 gives 10.001.
    alSourcef(source, AL_MAX_DISTANCE, std::max(params.maxDistance, params.minDistance + 1e-3f));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    if (perSourceDistanceModel_) {
        const bool inverse = params.rolloff == AudioRolloff::Logarithmic;
        alSourcei(source, AL_DISTANCE_MODEL, inverse ? AL_INVERSE_DISTANCE_CLAMPED : AL_LINEAR_DISTANCE_CLAMPED);
    }
}

void OpenAlBackend::PlayVoice(VoiceId voice, const AudioClipPtr& clip, double offsetSeconds) {
    Voice* found = Find(voice);
    if (!found || !clip) return;
    MakeCurrent();
    const ClipBuffer* buffer = buffers_.Get(clip, [](const AudioClip& c) { return std::make_unique<ClipBuffer>(c); });
    // OpenAL rejects a new buffer on a playing or paused source, so the source is stopped first.
    // The offset refers to the attached buffer and therefore follows it.
    alSourceStop(found->source);
    alSourcei(found->source, AL_BUFFER, static_cast<ALint>(buffer->Id()));
    alSourcef(found->source, AL_SEC_OFFSET, static_cast<float>(std::max(offsetSeconds, 0.0)));
    alSourcePlay(found->source);
    found->started = true;
    // A voice held by either pause is started and then paused at once. That leaves it in the
    // AL_PAUSED state, which a later resume looks for.
    ApplyPause(*found);
}

void OpenAlBackend::StopVoice(VoiceId voice) {
    if (Voice* found = Find(voice)) {
        MakeCurrent();
        alSourceStop(found->source);
        found->started = false;
    }
}

void OpenAlBackend::ApplyPause(const Voice& voice) const {
    if (!voice.started) return;
    ALint state = 0;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // Either flag is enough to hold the voice, so lifting the global pause leaves an individually
    // paused voice silent. Checking the AL state as well keeps a clip that has run to its end from
    // starting again.
    const bool hold = paused_ || voice.paused;
    if (hold && state == AL_PLAYING) alSourcePause(voice.source);
    if (!hold && state == AL_PAUSED) alSourcePlay(voice.source);
}

void OpenAlBackend::SetVoicePaused(VoiceId voice, bool paused) {
    if (Voice* found = Find(voice)) {
        MakeCurrent();
        found->paused = paused;
        ApplyPause(*found);
    }
}

void OpenAlBackend::SeekVoice(VoiceId voice, double offsetSeconds) {
    if (Voice* found = Find(voice)) {
        MakeCurrent();
        alSourcef(found->source, AL_SEC_OFFSET, static_cast<float>(std::max(offsetSeconds, 0.0)));
    }
}

void OpenAlBackend::SetListener(const ListenerPose& pose) {
    MakeCurrent();
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
    const glm::vec3 velocity = DopplerVelocity(pose.velocity);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, -velocity.z);
    // OpenAL expects six floats, the forward vector and then the up vector, both with Z flipped
    // like the position.
    const ALfloat orientation[] = {pose.forward.x, pose.forward.y, -pose.forward.z, pose.up.x, pose.up.y, -pose.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::SetPaused(bool paused) {
    MakeCurrent();
    // Must be set before the loop, because ApplyPause reads it. Voices started later pick it up
    // through PlayVoice.
    paused_ = paused;
    for (const auto& [id, voice] : voices_) ApplyPause(voice);
}

}  // namespace gf
