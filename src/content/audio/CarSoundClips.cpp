/*
 * Builds the car's engine, gear, nitro and surface sounds from tones and filtered noise. Each
 * recipe layers its sources, shapes them, and normalizes last, since mixing and tremolo can both
 * raise the peak. AddCarSoundClips pairs the clip names with these recipes and runs one only when
 * the library lacks its clip.
 */
#include "content/audio/CarSoundClips.h"

#include <array>
#include <functional>

#include "content/audio/Synth.h"
#include "platform/audio/AudioClipLibrary.h"

namespace gf {
namespace {

using synth::Samples;

// One second makes whole cycles equal whole hertz, so a tone given in whole hertz keeps its exact
// pitch when fitted to the loop.
constexpr float kLoopSeconds = 1.0f;

/// An engine layer: a rich harmonic stack on the firing frequency, a firing pulse and some
/// intake noise. Brighter layers carry more upper harmonics.
Samples EngineLoop(float firingHz, std::array<float, 8> harmonics, float noiseGain, std::uint32_t seed) {
    Samples tone = synth::HarmonicLoop(kLoopSeconds, firingHz, harmonics);
    // Wavers at half the firing rate, rounded to whole cycles: 45 Hz gives 22.5, which becomes 23
    // cycles in the one-second loop.
    synth::Tremolo(tone, firingHz / 2.0f, 0.25f);
    synth::MixInto(tone, synth::NoiseLoop(kLoopSeconds, 60.0f, 900.0f, seed), noiseGain);
    synth::Normalize(tone, 0.8f);
    return tone;
}

// A low clunk under a click that dies five times faster. By 0.3 s the clunk has decayed through
// five time constants, to under 1 % of its level, so the one-shot can end there without an audible
// cut.
Samples GearSwitch() {
    const float seconds = 0.3f;
    Samples clunk = synth::HarmonicLoop(seconds, 70.0f, std::array{1.0f, 0.5f, 0.25f});
    synth::DecayEnvelope(clunk, 0.06f);
    Samples click = synth::NoiseLoop(seconds, 400.0f, 5000.0f, 11u);
    synth::DecayEnvelope(click, 0.012f);
    synth::MixInto(clunk, click, 1.5f);
    synth::Normalize(clunk, 0.9f);
    return clunk;
}

// Two noise bands, a bright hiss and a low roar at 0.6 gain, with different seeds so the bands
// come from different noise.
Samples Nitro() {
    Samples hiss = synth::NoiseLoop(kLoopSeconds, 1500.0f, 7000.0f, 23u);
    synth::MixInto(hiss, synth::NoiseLoop(kLoopSeconds, 40.0f, 250.0f, 29u), 0.6f);
    synth::Normalize(hiss, 0.7f);
    return hiss;
}

// The 0.4 tremolo swings the tone between 0.6 and 1.4 times its level. The noise is mixed in
// afterwards, so it stays steady.
Samples Skid() {
    Samples squeal = synth::HarmonicLoop(kLoopSeconds, 820.0f, std::array{1.0f, 0.35f, 0.2f});
    synth::Tremolo(squeal, 9.0f, 0.4f);
    synth::MixInto(squeal, synth::NoiseLoop(kLoopSeconds, 700.0f, 3500.0f, 31u), 1.2f);
    synth::Normalize(squeal, 0.7f);
    return squeal;
}

// Mostly low noise, with a faint 31 Hz hum whose level is set by its 0.15 amplitude, not by the
// mixing gain.
Samples Rolling() {
    Samples rumble = synth::NoiseLoop(kLoopSeconds, 40.0f, 350.0f, 37u);
    synth::MixInto(rumble, synth::HarmonicLoop(kLoopSeconds, 31.0f, std::array{0.15f}), 1.0f);
    synth::Normalize(rumble, 0.6f);
    return rumble;
}

// Loose stones: a bright crackle, chopped quickly.
Samples Gravel() {
    Samples crunch = synth::NoiseLoop(kLoopSeconds, 500.0f, 3200.0f, 41u);
    synth::Tremolo(crunch, 23.0f, 0.6f);
    synth::Normalize(crunch, 0.6f);
    return crunch;
}

// Grass and sand: a soft low swish.
Samples OffRoad() {
    Samples swish = synth::NoiseLoop(kLoopSeconds, 60.0f, 900.0f, 43u);
    synth::Tremolo(swish, 5.0f, 0.3f);
    synth::Normalize(swish, 0.55f);
    return swish;
}

// Holds a function instead of samples, so listing a clip costs no synthesis.
struct ClipRecipe {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace

void AddCarSoundClips(AudioClipLibrary& library) {
    const ClipRecipe recipes[] = {
        {car_clips::kEngineIdle,
         [] {
             return EngineLoop(32.0f, {1.0f, 0.7f, 0.5f, 0.3f, 0.15f, 0.08f, 0.04f, 0.02f}, 0.15f, 3u);
         }},
        {car_clips::kEngineLow,
         [] {
             return EngineLoop(45.0f, {1.0f, 0.8f, 0.6f, 0.45f, 0.3f, 0.2f, 0.1f, 0.05f}, 0.2f, 5u);
         }},
        {car_clips::kEngineHigh,
         [] {
             return EngineLoop(60.0f, {0.8f, 0.9f, 0.8f, 0.7f, 0.55f, 0.45f, 0.35f, 0.25f}, 0.3f, 7u);
         }},
        {car_clips::kGearSwitch, GearSwitch},
        {car_clips::kNitro, Nitro},
        {car_clips::kSkid, Skid},
        {car_clips::kRolling, Rolling},
        {car_clips::kGravel, Gravel},
        {car_clips::kOffRoad, OffRoad},
    };
    for (const ClipRecipe& recipe : recipes) {
        // Checked before make() runs; this is what keeps a repeated call cheap.
        if (library.Contains(recipe.name)) continue;
        library.Add(AudioClip::Create(recipe.name, recipe.make(), 1, synth::kSampleRate));
    }
}

}  // namespace gf
