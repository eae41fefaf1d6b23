/*
 * Plays a tone through the OpenAL backend into memory and measures the samples that come out. Tone
 * makes the input and Measure reduces interleaved stereo to loudness per channel and a crossing
 * rate that stands for pitch. The single test keeps one source playing and checks position, pitch
 * and pause in turn, discarding a short render before each measurement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/window/OpenAlBackend.h"
#include "content/EngineSetup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr int kRate = 44100;

// The frequency should be a whole number, since only then does one second hold whole cycles.
AudioClipPtr Tone(float hertz) {
    std::vector<float> samples(kRate);  // one second, a whole number of cycles: loops cleanly
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / kRate);
    }
    return AudioClip::Create("tone", std::move(samples), 1, kRate);
}

struct ChannelStats {
    double leftRms = 0.0;
    double rightRms = 0.0;
    double crossingsPerSecond = 0.0;  // of the louder (left) channel
};

// Expects left and right samples interleaved and at least one frame, because the sums are divided
// by the frame count.
ChannelStats Measure(const std::vector<float>& stereo) {
    ChannelStats stats;
    int crossings = 0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i) {
        stats.leftRms += stereo[2 * i] * stereo[2 * i];
        stats.rightRms += stereo[2 * i + 1] * stereo[2 * i + 1];
        // Zero counts as positive, so pure silence yields no crossings.
        if (i > 0 && (stereo[2 * i] >= 0.0f) != (stereo[2 * i - 2] >= 0.0f)) ++crossings;
    }
    stats.leftRms = std::sqrt(stats.leftRms / static_cast<double>(frames));
    stats.rightRms = std::sqrt(stats.rightRms / static_cast<double>(frames));
    // A sine changes sign twice per cycle: 220 Hz gives about 220 crossings in 22050 frames, which
    // scales to 440 per second.
    stats.crossingsPerSecond = crossings * static_cast<double>(kRate) / static_cast<double>(frames);
    return stats;
}

TEST(AudioLoopbackTest, ASourceOnTheLeftIsLouderThereAndItsPitchIsHeard) {
    std::unique_ptr<OpenAlBackend> device = OpenAlBackend::OpenLoopback(kRate);
    if (!device) GTEST_SKIP() << "OpenAL Soft without ALC_SOFT_loopback";
    // The reference is taken before the pointer is moved into the engine services, because device
    // is empty afterwards and the test still has to call Render.
    OpenAlBackend& loopback = *device;
    World world;
    InstallEngineServices(world, EngineDevices{std::move(device), {}});

    SceneObject& ears = world.CreateObject("Listener");
    ears.AddComponent<AudioListener>();  // at the origin, facing +Z
    SceneObject& engine = world.CreateObject("Engine");
    // Six metres to the left and one ahead is about 6.1 m away, beyond the minimum distance of 2.
    engine.GetTransform().SetPosition({-6.0f, 0.0f, 1.0f});
    auto& source = engine.AddComponent<AudioSource>(Tone(220.0f));
    source.SetLoop(true);
    source.SetSpatialBlend(1.0f);
    source.SetMinDistance(2.0f);
    world.RunFrame(1.0 / 60.0);
    world.RunFrame(1.0 / 60.0);
    ASSERT_TRUE(source.IsPlaying());

    loopback.Render(kRate / 10);  // let the mixer settle on the new source
    const ChannelStats low = Measure(loopback.Render(kRate / 2));
    EXPECT_GT(low.leftRms, 0.01);
    EXPECT_GT(low.leftRms, low.rightRms * 1.5);
    EXPECT_NEAR(low.crossingsPerSecond, 440.0, 40.0);

    source.SetPitch(2.0f);  // the engine revs up
    // The new pitch is followed by a world frame before anything is rendered. Doubling it should
    // give about 880 crossings per second; the check asks for 1.8 times the measured rate to leave
    // some tolerance.
    world.RunFrame(1.0 / 60.0);
    loopback.Render(kRate / 10);
    const ChannelStats high = Measure(loopback.Render(kRate / 2));
    EXPECT_GT(high.crossingsPerSecond, low.crossingsPerSecond * 1.8);

    // No world frame follows, so the pause has to reach the device by itself.
    world.GetService<AudioSystem>()->SetPaused(true);
    loopback.Render(kRate / 10);
    const ChannelStats paused = Measure(loopback.Render(kRate / 4));
    EXPECT_LT(paused.leftRms, 1e-3) << "the global pause silences the device";
}

}  // namespace
}  // namespace gf
