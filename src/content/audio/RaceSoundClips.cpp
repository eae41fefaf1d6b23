/*
 * Composes the race music, countdown tick, result phrases and siren. All but the siren are built
 * by adding plucked notes into a silent buffer, with pitches given as semitone steps from a root;
 * the siren is generated sample by sample from a moving frequency. Each buffer is normalized after
 * its last sample is written, because overlapping notes add up.
 */
#include "content/audio/RaceSoundClips.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "content/audio/Synth.h"
#include "platform/audio/AudioClipLibrary.h"

namespace gf {
namespace {

using synth::Samples;

// A plucked note: a few harmonics dying away, placed into `out` at `start` seconds.
void Note(Samples& out, float start, float hz, float seconds, float gain) {
    static constexpr std::array<float, 4> kHarmonics{1.0f, 0.45f, 0.22f, 0.1f};
    const std::size_t first = synth::FrameCount(start);
    const std::size_t count = synth::FrameCount(seconds);
    synth::HarmonicOscillator oscillator(hz);
    // The time constant is 35 % of the note's length, so about 6 % of the level is left when the
    // note stops.
    const double decayPerSample = std::exp(-1.0 / (seconds * 0.35 * synth::kSampleRate));
    double decay = 1.0;
    // A note reaching past the end of the buffer is cut off, not wrapped to the start.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / synth::kSampleRate;
        // Ramps up over the first 10 ms to soften the onset.
        const float attack = std::min(t / 0.01f, 1.0f);
        out[first + i] += static_cast<float>(gain * oscillator.Next(kHarmonics) * attack * decay);
        decay *= decayPerSample;
    }
}

// Twelve steps double the frequency and negative steps go down: 110 Hz at 12 steps is 220 Hz.
float Semitone(float rootHz, int steps) { return rootHz * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

Samples Music() {
    // Eight bars of a driving minor arpeggio over a bass pulse, 128 beats a minute.
    const float beat = 60.0f / 128.0f;
    const float root = 110.0f;
    // Semitone offsets from the root, one row per bar; the four rows play twice over the eight
    // bars.
    constexpr std::array<std::array<int, 4>, 4> kChords{{{0, 3, 7, 12}, {-4, 0, 3, 8}, {-2, 2, 5, 10}, {-5, -1, 2, 7}}};
    // 32 beats of 0.46875 s make 15 s. The last note starts at beat 31.5 and lasts half a beat, so
    // it ends with the loop.
    Samples out(synth::FrameCount(beat * 32.0f), 0.0f);
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = kChords[static_cast<std::size_t>(bar % 4)];
        for (int step = 0; step < 8; ++step) {
            const float at = (static_cast<float>(bar) * 4.0f + static_cast<float>(step) * 0.5f) * beat;
            // The arpeggio plays every half beat from an octave above the root; the bass plays the
            // chord's first note an octave below it, on whole beats.
            Note(out, at, Semitone(root * 2.0f, chord[static_cast<std::size_t>(step % 4)]), beat * 0.5f, 0.22f);
            if (step % 2 == 0) Note(out, at, Semitone(root * 0.5f, chord[0]), beat, 0.35f);
        }
    }
    synth::Normalize(out, 0.7f);
    return out;
}

// The note fills 0.08 s of a one-second buffer; the silence after it sets the spacing when looped.
Samples Tick() {
    Samples out(synth::FrameCount(1.0f), 0.0f);
    Note(out, 0.0f, 1760.0f, 0.08f, 1.0f);
    synth::Normalize(out, 0.6f);
    return out;
}

// Notes start noteSeconds apart and last 1.2 times that, so neighbours overlap slightly. The fifth
// starts at 4 and rings for 3, which fills the 7 note lengths allotted.
Samples Phrase(const std::array<int, 5>& steps, float root, float noteSeconds) {
    Samples out(synth::FrameCount(noteSeconds * (steps.size() + 2)), 0.0f);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const float length = i + 1 == steps.size() ? noteSeconds * 3.0f : noteSeconds * 1.2f;
        Note(out, noteSeconds * static_cast<float>(i), Semitone(root, steps[i]), length, 0.5f);
    }
    synth::Normalize(out, 0.8f);
    return out;
}

Samples Siren() {
    // A wail sweeping 500–1100 Hz and back every 2 s; the sweep averages 800 Hz, so the loop
    // holds a whole number of cycles and joins without a click.
    const float seconds = 2.0f;
    Samples out(synth::FrameCount(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / synth::kSampleRate;
        const double hz = 800.0 + 300.0 * std::sin(2.0 * std::numbers::pi * t / seconds);
        // Phase is accumulated in cycles because the frequency changes at each sample; multiplying
        // the current frequency by the elapsed time would give the wrong pitch.
        phase += hz / synth::kSampleRate;
        const double wave = std::sin(2.0 * std::numbers::pi * phase);
        // The cubed term adds a third harmonic, giving the plain sine a harder edge.
        out[i] = static_cast<float>(0.7 * wave + 0.2 * wave * wave * wave);
    }
    synth::Normalize(out, 0.6f);
    return out;
}

}  // namespace

void AddRaceSoundClips(AudioClipLibrary& library) {
    synth::AddClip(library, race_clips::kMusic, Music());
    synth::AddClip(library, race_clips::kCountdownTick, Tick());
    synth::AddClip(library, race_clips::kLevelComplete, Phrase({0, 4, 7, 12, 16}, 392.0f, 0.14f));
    synth::AddClip(library, race_clips::kLevelFailed, Phrase({7, 6, 5, 4, 0}, 220.0f, 0.22f));
    synth::AddClip(library, race_clips::kSiren, Siren());
}

}  // namespace gf
