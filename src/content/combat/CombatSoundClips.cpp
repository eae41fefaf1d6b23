/*
 * Generates the combat sound clips in code from two building blocks, a decaying noise burst and a
 * decaying sine glide. Each recipe uses one or mixes both, is brought to its own peak level and
 * goes into the library under its name. The noise seeds are fixed numbers, one per recipe that
 * uses noise.
 */
#include "content/combat/CombatSoundClips.h"

#include <cmath>
#include <numbers>

#include "content/audio/Synth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"

namespace gf {
namespace {

using synth::Samples;

/// Band-limited noise that dies away: the body of every bang.
Samples Burst(float seconds, float lowHz, float highHz, float decay, std::uint32_t seed) {
    Samples out = synth::NoiseLoop(seconds, lowHz, highHz, seed);
    synth::DecayEnvelope(out, decay);
    return out;
}

/// A sine gliding from `fromHz` to `toHz`, dying away.
Samples Glide(float seconds, float fromHz, float toHz, float decay) {
    Samples out(synth::FrameCount(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        // Adds up the phase in cycles instead of computing it from time, so the wave stays
        // continuous while the pitch moves. In the ray shot, gliding from 2200 to 300 Hz, the step
        // halfway through is that of 1250 Hz.
        phase += (fromHz + (toHz - fromHz) * t) / synth::kSampleRate;
        out[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    }
    synth::DecayEnvelope(out, decay);
    return out;
}

// Comes last in each recipe, since mixing changes the peak.
Samples Finished(Samples samples, float peak) {
    synth::Normalize(samples, peak);
    return samples;
}

Samples GunShot() { return Finished(Burst(0.15f, 800.0f, 6000.0f, 0.03f, 11), 0.7f); }

Samples MissileLaunch() {
    Samples out = Burst(0.8f, 200.0f, 2500.0f, 0.35f, 12);
    synth::MixInto(out, Glide(0.8f, 300.0f, 900.0f, 0.4f), 0.3f);
    return Finished(std::move(out), 0.6f);
}

Samples RayShot() { return Finished(Glide(0.35f, 2200.0f, 300.0f, 0.12f), 0.5f); }

Samples Impact() {
    Samples out = Burst(0.25f, 1500.0f, 8000.0f, 0.04f, 13);
    synth::MixInto(out, Glide(0.25f, 1300.0f, 1100.0f, 0.06f), 0.5f);
    return Finished(std::move(out), 0.6f);
}

Samples Boom() {
    Samples out = Burst(1.6f, 30.0f, 700.0f, 0.45f, 14);
    synth::MixInto(out, Glide(1.6f, 90.0f, 35.0f, 0.5f), 0.6f);
    return Finished(std::move(out), 0.9f);
}

Samples Reload() {
    Samples out(synth::FrameCount(0.4f), 0.0f);
    const Samples click = Burst(0.05f, 2000.0f, 9000.0f, 0.01f, 15);
    for (std::size_t i = 0; i < click.size() && i < out.size(); ++i) out[i] += click[i];
    // The second click starts at 0.25 s and lasts 0.05 s, so it ends at 0.30 s, inside the 0.4 s
    // buffer. The bounds tests keep both copies inside it if these lengths change.
    const std::size_t second = synth::FrameCount(0.25f);
    for (std::size_t i = 0; i < click.size() && second + i < out.size(); ++i) out[second + i] += click[i];
    return Finished(std::move(out), 0.5f);
}

}  // namespace

// Each recipe runs before AddClip is called, so the samples are computed even for a name the
// library already holds.
void AddCombatSoundClips(AudioClipLibrary& library) {
    synth::AddClip(library, combat_clips::kGunShot, GunShot());
    synth::AddClip(library, combat_clips::kMissileLaunch, MissileLaunch());
    synth::AddClip(library, combat_clips::kRayShot, RayShot());
    synth::AddClip(library, combat_clips::kImpact, Impact());
    synth::AddClip(library, combat_clips::kExplosion, Boom());
    synth::AddClip(library, combat_clips::kReload, Reload());
}

}  // namespace gf
