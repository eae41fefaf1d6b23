#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gf {
class AudioClipLibrary;
}

namespace gf::synth {

// Building blocks for sounds made in code: mono float PCM in [-1, 1].
//
// Loops are built so their end runs into their start without a click: every tone completes a
// whole number of cycles over the loop, and noise is filtered circularly (the filter state at
// the start is the one the loop ends with).

inline constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

/// Sample frames in `seconds` at kSampleRate (at least 1).
std::size_t FrameCount(float seconds);

/// A fundamental and its harmonics, one sample at a time, with no std::sin per sample: the
/// fundamental's phase turns by a fixed rotation (in double, so a second of it drifts by less
/// than 1e-11) and harmonic k+1 follows from the first two by sin((k+1)x) = 2cos(x)sin(kx) −
/// sin((k−1)x).
class HarmonicOscillator {
public:
    explicit HarmonicOscillator(double hz);
    /// Σ amplitudes[k]·sin(2π·hz·(k+1)·t) at this sample; then steps to the next sample.
    float Next(std::span<const float> amplitudes);

private:
    double sin_ = 0.0;
    double cos_ = 1.0;
    double stepSin_;
    double stepCos_;
};

/// A sum of harmonics of `fundamentalHz` (harmonic k+1 has amplitude amplitudes[k]) over a loop
/// of `seconds`. The fundamental is rounded to a whole number of cycles per loop.
Samples HarmonicLoop(float seconds, float fundamentalHz, std::span<const float> amplitudes);

/// White noise band-limited to roughly [lowHz, highHz] by one-pole filters, loopable.
Samples NoiseLoop(float seconds, float lowHz, float highHz, std::uint32_t seed);

/// Multiplies by 1 + depth·sin(2π·rateHz·t), the rate rounded to whole cycles over the buffer,
/// so a loop stays seamless.
void Tremolo(Samples& samples, float rateHz, float depth);

/// Adds `source` × gain into `target` (up to the shorter length).
void MixInto(Samples& target, const Samples& source, float gain);

/// Multiplies by exp(−t / decaySeconds): a struck sound that dies away.
void DecayEnvelope(Samples& samples, float decaySeconds);

/// Scales so the largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(Samples& samples, float peak);

/// Adds `samples` to the library as a mono clip called `name`, unless it holds one by that name.
void AddClip(AudioClipLibrary& library, const char* name, Samples samples);

}  // namespace gf::synth
