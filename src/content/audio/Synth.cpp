/*
 * Generates and shapes the raw sample buffers from which clips are made. Tones come from a
 * rotating oscillator and noise from a seeded generator passed through circular filters. The
 * shaping functions change a buffer in place, so their order matters: normalizing belongs after
 * mixing and tremolo. AddClip hands a finished buffer to the library.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/math/Random.h"

namespace gf::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// A frequency moved to the nearest whole number of cycles over `frames` samples (at least one).
float WholeCycles(float hz, std::size_t frames) {
    // Uses the real length of the rounded frame count, not the requested seconds, so the cycles
    // fit the buffer exactly. Over one second 31.3 Hz becomes 31 Hz, and 0.2 Hz becomes 1 Hz.
    const float seconds = static_cast<float>(frames) / kSampleRate;
    return std::max(1.0f, std::round(hz * seconds)) / seconds;
}

/// Smoothing factor of a one-pole low-pass with its corner at `hz`.
float OnePoleAlpha(float hz) {
    // For a positive corner the result lies between 0 and 1, so the filter moves towards its input
    // without overshooting. At 900 Hz x is about 0.256 and the factor about 0.20.
    const float x = kTwoPi * hz / kSampleRate;
    return x / (1.0f + x);
}

/// Low-pass `input` circularly: a first pass settles the filter on the loop's tail, the
/// second pass writes the output starting from that state.
Samples CircularLowPass(const Samples& input, float hz) {
    const float alpha = OnePoleAlpha(hz);
    float state = 0.0f;
    Samples output(input.size());
    // The state carries over between passes, and the second pass overwrites everything the first
    // one wrote.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < input.size(); ++i) {
            state += alpha * (input[i] - state);
            output[i] = state;
        }
    }
    return output;
}

}  // namespace

std::size_t FrameCount(float seconds) {
    // Rounds to the nearest frame; the minimum of one keeps a very short sound from producing an
    // empty buffer.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * kSampleRate)));
}

HarmonicOscillator::HarmonicOscillator(double hz)
    : stepSin_(std::sin(2.0 * std::numbers::pi * hz / kSampleRate)),
      stepCos_(std::cos(2.0 * std::numbers::pi * hz / kSampleRate)) {}

float HarmonicOscillator::Next(std::span<const float> amplitudes) {
    double value = 0.0;
    double below = 0.0;  // sin(k·x) for k = 0
    double harmonic = sin_;
    for (const float amplitude : amplitudes) {
        // With x the current phase, the first round adds sin(x) and derives 2cos(x)sin(x) =
        // sin(2x) for the next. An empty span yields 0 but still advances the phase.
        value += amplitude * harmonic;
        const double above = 2.0 * cos_ * harmonic - below;
        below = harmonic;
        harmonic = above;
    }
    // Both new values need the old pair, so the new sine waits in a local until the cosine is
    // updated.
    const double turnedSin = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = turnedSin;
    return static_cast<float>(value);
}

Samples HarmonicLoop(float seconds, float fundamentalHz, std::span<const float> amplitudes) {
    const std::size_t frames = FrameCount(seconds);
    const float hz = WholeCycles(fundamentalHz, frames);
    Samples out(frames);
    HarmonicOscillator oscillator(hz);
    for (float& sample : out) sample = oscillator.Next(amplitudes);
    return out;
}

Samples NoiseLoop(float seconds, float lowHz, float highHz, std::uint32_t seed) {
    Random random(seed);
    Samples white(FrameCount(seconds));
    for (float& s : white) s = random.Range(-1.0f, 1.0f);
    // Cuts above highHz, then subtracts what lies below lowHz, leaving the band between. The same
    // seed gives the same noise.
    Samples band = CircularLowPass(white, highHz);
    const Samples rumble = CircularLowPass(band, lowHz);
    for (std::size_t i = 0; i < band.size(); ++i) band[i] -= rumble[i];
    return band;
}

void Tremolo(Samples& samples, float rateHz, float depth) {
    HarmonicOscillator oscillator(WholeCycles(rateHz, samples.size()));
    const float unit[] = {1.0f};
    for (float& sample : samples) sample *= 1.0f + depth * oscillator.Next(unit);
}

void MixInto(Samples& target, const Samples& source, float gain) {
    // The target never grows; a longer source loses its tail.
    const std::size_t n = std::min(target.size(), source.size());
    for (std::size_t i = 0; i < n; ++i) target[i] += gain * source[i];
}

void DecayEnvelope(Samples& samples, float decaySeconds) {
    // One constant factor per sample replaces an exp call; after decaySeconds the level is at
    // about 37 %.
    const double perSample = std::exp(-1.0 / (decaySeconds * kSampleRate));
    double envelope = 1.0;
    for (float& sample : samples) {
        sample = static_cast<float>(sample * envelope);
        envelope *= perSample;
    }
}

void Normalize(Samples& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // Avoids dividing by zero on a silent buffer.
    if (largest == 0.0f) return;
    for (float& s : samples) s *= peak / largest;
}

void AddClip(AudioClipLibrary& library, const char* name, Samples samples) {
    if (library.Contains(name)) return;
    library.Add(AudioClip::Create(name, std::move(samples), 1, kSampleRate));
}

}  // namespace gf::synth
