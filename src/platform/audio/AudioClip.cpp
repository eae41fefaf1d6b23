/*
 * Builds immutable clips from float or 16-bit samples, with both Create overloads passing through
 * the checks in Make. The frame count is stored apart from the samples, which lets a clip drop its
 * data and still report its length.
 */
#include "platform/audio/AudioClip.h"

#include "platform/base/Log.h"

namespace gf {

AudioClip::AudioClip(std::string name, Samples samples, int channels, int sampleRate, std::size_t frames)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, FloatSamples samples, int channels,
                                                   int sampleRate) {
    // Taken before the call because argument evaluation order is unspecified: a size read beside
    // the move could come from an emptied vector.
    const std::size_t count = samples.size();
    return Make(std::move(name), Samples(std::move(samples)), count, channels, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, Int16Samples samples, int channels,
                                                   int sampleRate) {
    const std::size_t count = samples.size();
    return Make(std::move(name), Samples(std::move(samples)), count, channels, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::WithoutSamples() const {
    // Passes frames_ on, since counting the empty vector would give length 0. The copy holds an
    // empty float vector, so IsFloat is true even when the source was 16-bit.
    return std::shared_ptr<const AudioClip>(new AudioClip(name_, FloatSamples{}, channels_, sampleRate_, frames_));
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, Samples samples, std::size_t sampleCount,
                                                 int channels, int sampleRate) {
    // Must come before the remainder and division below, which would divide by zero for 0
    // channels.
    if (channels != 1 && channels != 2) {
        LogWarning("audio clip '" + name + "': " + std::to_string(channels) + " channels (1 or 2 expected)");
        return nullptr;
    }
    if (sampleRate <= 0) {
        LogWarning("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) + " is not positive");
        return nullptr;
    }
    // Five stereo samples leave a remainder of 1 and are refused; mono always passes. Zero samples
    // pass too and make a clip of length 0.
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        LogWarning("audio clip '" + name + "': sample count is not a whole number of stereo frames");
        return nullptr;
    }
    // For example 88200 stereo samples make 44100 frames, which last one second at a rate of
    // 44100.
    const std::size_t frames = sampleCount / static_cast<std::size_t>(channels);
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate, frames));
}

}  // namespace gf
