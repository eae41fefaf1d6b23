#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "content/audio/Synth.h"

namespace gf::synth {
namespace {

// The oscillator replaces a std::sin per harmonic per sample: over a whole second it must
// still agree with the direct sum, for low and high fundamentals alike.
TEST(SynthTest, TheHarmonicOscillatorAgreesWithTheDirectSumForASecond) {
    constexpr std::array<float, 4> kAmplitudes{1.0f, 0.5f, 0.25f, 0.125f};
    for (const double hz : {31.0, 440.0, 1760.0}) {
        HarmonicOscillator oscillator(hz);
        double worst = 0.0;
        for (int i = 0; i < kSampleRate; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            double direct = 0.0;
            for (std::size_t k = 0; k < kAmplitudes.size(); ++k) {
                direct += kAmplitudes[k] * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(k + 1) * t);
            }
            worst = std::max(worst, std::fabs(oscillator.Next(kAmplitudes) - direct));
        }
        EXPECT_LT(worst, 1e-5) << hz << " Hz";
    }
}

TEST(SynthTest, ADecayEnvelopeFallsToOneOverEAfterItsTime) {
    Samples ones(FrameCount(0.5f), 1.0f);
    DecayEnvelope(ones, 0.1f);
    EXPECT_FLOAT_EQ(ones[0], 1.0f);
    EXPECT_NEAR(ones[FrameCount(0.1f)], std::exp(-1.0f), 1e-4f);
    EXPECT_NEAR(ones.back(), std::exp(-5.0f), 1e-4f);
}

}  // namespace
}  // namespace gf::synth
