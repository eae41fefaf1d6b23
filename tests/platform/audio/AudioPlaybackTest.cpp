/*
 * Tests sound playback by counting frames against a silent device whose voices can be inspected.
 * Sources hold the play state, the audio system advances them once per world frame, and the device
 * receives the resulting voices and listener. Clips have lengths that are whole numbers of frames,
 * so most tests run to the frame before the expected end, check that the sound still plays, and
 * run one more. The fixture shares one world, system and device within a test. The last two tests
 * do without it: one has no audio system at all, the other checks clip creation alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "AudioTestClips.h"
#include "TestFrame.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

using test::SilentClip;

using test::kFrame;

class AudioPlayback : public ::testing::Test {
protected:
    AudioPlayback() {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The pointer is taken before the backend is moved into the audio system, which owns it
        // from then on. It stays usable for as long as the world keeps that system.
        device = backend.get();
        audio = &world.EmplaceService<AudioSystem>(world, std::move(backend));
    }

    // A source plays on awake by default, so one made with a clip is already playing when this
    // returns. Tests that need silence must stop it first.
    AudioSource& MakeSource(AudioClipPtr clip, const std::string& name = "speaker") {
        auto& source = world.CreateObject(name).AddComponent<AudioSource>(std::move(clip));
        return source;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
    }

    World world;
    SilentAudioBackend* device = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioPlayback, ClipEndsAfterItsLengthDividedByPitch) {
    struct Case {
        float pitch;
        int framesToEnd;  // one second of clip at 60 frames per second
    };
    // The frame count is 60 divided by the pitch: 30 at double speed, 120 at half. Checking one
    // frame before and at the end catches an error of a single frame either way.
    for (const Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = MakeSource(SilentClip("tone", 1.0));
        source.SetPitch(c.pitch);
        ASSERT_TRUE(source.IsPlaying());  // play on awake
        Run(c.framesToEnd - 1);
        EXPECT_TRUE(source.IsPlaying());
        Run(1);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.PlaybackTime(), 0.0);
        EXPECT_EQ(device->PlayingVoiceCount(), 0u);
        // Destruction takes effect during the next frame, so one is run before the following case
        // creates its own source.
        world.Destroy(source.Object());
        Run(1);
    }
}

TEST_F(AudioPlayback, ClipStartedDuringAFrameFirstAdvancesInTheNext) {
    AudioSource& source = MakeSource(SilentClip("tone", 1.0));
    // Undoes play on awake, so that the only start left is the one made inside the update.
    source.Stop();
    // Restarts the clip from inside the first frame's update.
    struct Starter : Component {
        explicit Starter(AudioSource& s) : target(&s) {}
        void OnUpdate() override {
            // Without the flag the clip would restart in each frame and never reach its end.
            if (!done) target->Play();
            done = true;
        }
        AudioSource* target;
        bool done = false;
    };
    world.CreateObject("starter").AddComponent<Starter>(source);
    Run(1);
    // Updates run before the audio pass of the same frame. If that pass counted the new clip at
    // once, the position would already be one frame in; it is still zero, and the full 60 frames
    // follow.
    EXPECT_EQ(source.PlaybackTime(), 0.0);
    Run(60);
    EXPECT_FALSE(source.IsPlaying());
}

// A silent source is not looked at from frame to frame; however it comes to sound again, its
// clip runs from the next frame on, once a frame, and ends on time.
TEST_F(AudioPlayback, ASourceThatFellSilentKeepsTimeWhenItSoundsAgain) {
    AudioSource& source = MakeSource(SilentClip("tone", 0.5));
    SceneObject& object = source.Object();
    // One-shots don't count as the source playing, so both have to be asked.
    auto sounding = [&] { return source.IsPlaying() || source.OneShotCount() > 0; };
    Run(30);
    ASSERT_FALSE(sounding());
    // These are the ways back from silence, including some that start the source twice within one
    // frame. A source registered twice for advancing would run at double speed and end after 15
    // frames instead of 30.
    const std::pair<const char*, std::function<void()>> restarts[] = {
        {"Play", [&] { source.Play(); }},
        {"a one-shot", [&] { source.PlayOneShot(SilentClip("shot", 0.5)); }},
        {"Play twice", [&] { source.Play(); source.Play(); }},
        {"Play and a one-shot", [&] { source.Play(); source.PlayOneShot(SilentClip("shot", 0.5)); }},
        {"switched on again (play on awake)", [&] { object.SetActive(false); object.SetActive(true); }},
        {"switched off while sounding and on", [&] { source.Play(); object.SetActive(false); object.SetActive(true); }},
    };
    for (const auto& [what, restart] : restarts) {
        restart();
        Run(29);
        EXPECT_TRUE(sounding()) << what;
        Run(1);
        EXPECT_FALSE(sounding()) << what;
        EXPECT_EQ(device->PlayingVoiceCount(), 0u) << what;
        // A few silent frames let the source drop out of the per-frame work again, so the next
        // restart also begins from that state.
        Run(3);
    }
}

TEST_F(AudioPlayback, PitchZeroOrNegativeHoldsThePosition) {
    for (const float pitch : {0.0f, -1.0f}) {
        AudioSource& source = MakeSource(SilentClip("tone", 0.5));
        source.SetPitch(pitch);
        // Four times the clip's length, yet it neither ends nor moves: a negative pitch doesn't
        // play backwards, it holds like zero.
        Run(120);
        EXPECT_TRUE(source.IsPlaying()) << pitch;
        EXPECT_EQ(source.PlaybackTime(), 0.0) << pitch;
    }
}

TEST_F(AudioPlayback, GlobalPauseFreezesPlayback) {
    AudioSource& source = MakeSource(SilentClip("tone", 1.0));
    Run(30);
    const double heldAt = source.PlaybackTime();
    audio->SetPaused(true);
    EXPECT_TRUE(device->Paused());
    // Five seconds pass while paused, far more than the half second of clip left. After resuming,
    // exactly the remaining 30 frames are needed, so none of the paused time was counted.
    Run(300);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), heldAt);

    audio->SetPaused(false);
    EXPECT_FALSE(device->Paused());
    Run(29);
    EXPECT_TRUE(source.IsPlaying());
    Run(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, TimeScaleZeroHoldsSoundsLikeTheGame) {
    AudioSource& source = MakeSource(SilentClip("tone", 1.0));
    world.GetTime().SetTimeScale(0.0f);
    // Playback follows scaled time, so at scale zero a one-second clip is still at its start after
    // two real seconds.
    Run(120);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackTime(), 0.0);
}

TEST_F(AudioPlayback, LoopedClipKeepsPlayingAndWraps) {
    AudioSource& source = MakeSource(SilentClip("engine", 0.5));
    source.SetLoop(true);
    Run(200);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.PlaybackTime(), 0.5);
    // 200 frames are 3.333 s, which is six full rounds of 0.5 s plus 0.333 s. The overshoot is
    // carried into the next round at each wrap; restarting from zero would drift.
    EXPECT_NEAR(source.PlaybackTime(), 200 * kFrame - 6 * 0.5, 1e-4);
}

TEST_F(AudioPlayback, OneShotEndsAndReleasesItsVoice) {
    AudioSource& source = MakeSource(SilentClip("engine", 1.0));
    source.SetLoop(true);
    source.SetVolume(0.8f);
    source.PlayOneShot(SilentClip("shot", 0.25), 0.5f);
    ASSERT_EQ(source.OneShotCount(), 1);
    ASSERT_EQ(device->PlayingVoiceCount(), 2u);
    // The mix reaches the device in the frame's audio pass, so the voice settings are read after
    // one frame.
    Run(1);
    // The one-shot is the newest voice: the source's own voice was opened first.
    std::size_t checked = 0;
    for (VoiceId id = 1; id <= 2; ++id) {
        const auto* voice = device->Voice(id);
        ASSERT_NE(voice, nullptr);
        if (voice->clip->Name() != "shot") continue;
        // The one-shot's own scale multiplies the source's volume, 0.8 times 0.5. It doesn't
        // inherit the loop flag, or it would never end.
        EXPECT_FLOAT_EQ(voice->params.volume, 0.4f);
        EXPECT_FALSE(voice->params.loop);
        ++checked;
    }
    EXPECT_EQ(checked, 1u);

    // With the frame above this makes 15, the length of the 0.25 s shot. VoiceCount drops to one
    // as well, so the finished voice is released and not merely silent.
    Run(14);
    EXPECT_EQ(source.OneShotCount(), 0);
    EXPECT_EQ(device->VoiceCount(), 1u);
    EXPECT_TRUE(source.IsPlaying());  // the main clip was never interrupted
}

TEST_F(AudioPlayback, PlayClipAtPointSourceGoesAwayWhenDone) {
    SceneObject* object = audio->PlayClipAtPoint(SilentClip("boom", 0.5), {3, 0, 7}, 0.7f);
    ASSERT_NE(object, nullptr);
    // The handle turns false once the object is destroyed. The raw pointer gives no such sign and
    // must not be used after that.
    Ref<SceneObject> handle(object);
    std::vector<AudioSourceState> states = audio->SourceStates();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].object, "One shot audio");
    EXPECT_EQ(states[0].clip, "boom");
    EXPECT_TRUE(states[0].playing);
    EXPECT_FLOAT_EQ(states[0].volume, 0.7f);
    EXPECT_EQ(states[0].position, glm::vec3(3, 0, 7));
    // A blend of 1 makes the sound fully positional; otherwise the point passed in would have no
    // effect on what is heard.
    EXPECT_EQ(object->GetComponent<AudioSource>()->SpatialBlend(), 1.0f);

    Run(30);  // the clip ends in this frame's audio pass; the object goes at the next frame's end
    EXPECT_TRUE(handle);
    Run(1);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(audio->SourceStates().empty());
    EXPECT_EQ(device->VoiceCount(), 0u);
    // Without a clip no object is created, so callers have to expect null.
    EXPECT_EQ(audio->PlayClipAtPoint(nullptr, {}, 1.0f), nullptr);
}

TEST_F(AudioPlayback, DeactivatedObjectStopsItsSourcesAndPlayOnAwakeRestarts) {
    SceneObject& car = world.CreateObject("car");
    auto& engine = world.CreateObject("engine", &car).AddComponent<AudioSource>(SilentClip("engine", 1.0));
    engine.SetLoop(true);
    engine.PlayOneShot(SilentClip("horn", 1.0));
    auto& siren = world.CreateObject("siren", &car).AddComponent<AudioSource>(SilentClip("siren", 1.0));
    // The siren already started when it was added; this setting matters for the next activation.
    // Play is then called explicitly so that both sources are sounding when the car is switched
    // off.
    siren.SetPlayOnAwake(false);
    siren.Play();
    Run(10);

    // Switching off the parent reaches the sources on its children. Their voices are released and
    // the horn is dropped for good rather than held.
    car.SetActive(false);
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_FALSE(siren.IsPlaying());
    EXPECT_EQ(engine.OneShotCount(), 0);
    EXPECT_EQ(device->VoiceCount(), 0u);
    siren.Play();  // refused on an inactive object
    EXPECT_FALSE(siren.IsPlaying());

    car.SetActive(true);
    // The engine starts over from zero because it plays on awake. The siren stays silent: neither
    // its earlier playing state nor the Play refused while inactive is remembered.
    EXPECT_TRUE(engine.IsPlaying());
    EXPECT_EQ(engine.PlaybackTime(), 0.0);
    EXPECT_FALSE(siren.IsPlaying());
}

TEST_F(AudioPlayback, AssigningTheSameClipKeepsPlayingAnotherStops) {
    AudioClipPtr roll = SilentClip("roll", 1.0);
    AudioSource& source = MakeSource(roll);
    Run(10);
    // Setting the clip already in place is no change, so code may assign it repeatedly without a
    // restart. A different clip stops the source and waits for a Play call.
    source.SetClip(roll);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.PlaybackTime(), 0.0);
    source.SetClip(SilentClip("skid", 1.0));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, PauseHoldsTheSourceAndItsOneShots) {
    AudioSource& source = MakeSource(SilentClip("tone", 1.0));
    source.PlayOneShot(SilentClip("shot", 0.5));
    Run(10);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    const double heldAt = source.PlaybackTime();
    // The one-shot has 20 of its 30 frames left, so it would have ended during these 60 had it not
    // been held with the source.
    Run(60);
    EXPECT_EQ(source.PlaybackTime(), heldAt);
    EXPECT_EQ(source.OneShotCount(), 1);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // Ten frames were played before the pause, so 50 finish the main clip; the one-shot needs only
    // 20 of them.
    Run(50);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0);
}

TEST_F(AudioPlayback, SettingsAreKeptInRange) {
    AudioSource& source = MakeSource(nullptr);
    source.SetVolume(10.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.Volume(), 0.0f);
    // Comparisons with NaN are false, so a plain clamp would let it through and spoil the playback
    // position. It falls back to normal pitch instead.
    source.SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.Pitch(), 1.0f);
    source.SetMaxDistance(50.0f);
    // The later call wins: a minimum of 80 above the maximum of 50 pushes the maximum up to 80, so
    // the range never turns inside out.
    source.SetMinDistance(80.0f);
    EXPECT_EQ(source.MaxDistance(), 80.0f);
    source.SetDopplerLevel(9.0f);
    EXPECT_EQ(source.DopplerLevel(), 5.0f);
    source.Play();  // no clip: nothing happens
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayback, TheFirstEnabledListenerReachesTheDevice) {
    SceneObject& cameraObject = world.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({1, 2, 3});
    auto& ears = cameraObject.AddComponent<AudioListener>();
    world.CreateObject("spare").AddComponent<AudioListener>();
    // With two enabled listeners the one added first is used.
    EXPECT_EQ(audio->ActiveListener(), &ears);
    Run(1);
    EXPECT_EQ(device->Listener().position, glm::vec3(1, 2, 3));

    cameraObject.GetTransform().Translate({0, 0, 1});
    Run(1);
    EXPECT_EQ(device->Listener().position, glm::vec3(1, 2, 4));
    // Velocity is derived from the change in position between frames: one unit in a sixtieth of a
    // second is 60 units per second.
    EXPECT_NEAR(device->Listener().velocity.z, 60.0f, 1e-2f);

    ears.SetEnabled(false);
    EXPECT_NE(audio->ActiveListener(), nullptr);
    // With the first listener disabled, not null and not the first leaves just the spare one.
    EXPECT_NE(audio->ActiveListener(), &ears);
}

TEST_F(AudioPlayback, SourcePositionAndSettingsReachTheDevice) {
    AudioSource& source = MakeSource(SilentClip("siren", 1.0));
    source.SetMaxDistance(50.0f);
    source.SetSpatialBlend(1.0f);
    source.SetRolloff(AudioRolloff::Custom);
    source.GetTransform().SetPosition({4, 0, 0});
    Run(1);
    // Voice ids count up from 1, so this is the voice of the only source. The settings were
    // changed after it had started and arrive with the next frame's mix.
    const auto* voice = device->Voice(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->playing);
    EXPECT_EQ(voice->params.position, glm::vec3(4, 0, 0));
    EXPECT_EQ(voice->params.maxDistance, 50.0f);
    EXPECT_EQ(voice->params.rolloff, AudioRolloff::Custom);
}

TEST_F(AudioPlayback, AnUndrawnRunKeepsTimeButSendsNoMix) {
    // Nobody hears an undrawn run: its clips end when they would, pitch and loop included, but
    // the device is not told where they are.
    world.Context().SetDrawn(false);
    AudioSource& source = MakeSource(SilentClip("tone", 1.0));
    source.SetPitch(2.0f);
    source.PlayOneShot(SilentClip("shot", 0.5));
    AudioSource& looped = MakeSource(SilentClip("engine", 0.5), "engine");
    looped.SetLoop(true);
    source.GetTransform().SetPosition({4, 0, 0});
    Run(14);
    // One-shots follow their source's pitch: half a second at pitch 2 takes 15 frames, so it is
    // still there after 14.
    EXPECT_EQ(source.OneShotCount(), 1);
    Run(1);  // half a second at pitch 2
    EXPECT_EQ(source.OneShotCount(), 0);
    Run(14);
    EXPECT_TRUE(source.IsPlaying());
    Run(1);  // a second at pitch 2
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    // Thirty frames are exactly one round of the 0.5 s loop, so the expected position is back at
    // about zero.
    EXPECT_NEAR(looped.PlaybackTime(), 30 * kFrame - 0.5, 1e-4);
    const auto* voice = device->Voice(1);
    ASSERT_NE(voice, nullptr);
    // The source was moved to (4, 0, 0) before any frame ran, but the voice still has its default
    // position, which shows that no mix was sent.
    EXPECT_EQ(voice->params.position, glm::vec3(0.0f));
}

TEST(AudioWithoutSystem, SourcesKeepStateAndRefuseOneShots) {
    World world;
    auto& source = world.CreateObject("lonely").AddComponent<AudioSource>(SilentClip("tone", 0.1));
    // The play state belongs to the source, while advancing it is the audio system's job. With
    // none in the world, a one-second frame leaves even a 0.1 s clip playing, and a one-shot has
    // nothing to play on.
    EXPECT_TRUE(source.IsPlaying());
    source.PlayOneShot(SilentClip("shot", 0.1));
    EXPECT_EQ(source.OneShotCount(), 0);
    world.RunFrame(1.0);
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioClip, RefusesMalformedBuffers) {
    // The last two arguments are channel count and sample rate. Three channels, a zero rate, and
    // five samples that can't be split over two channels each give null instead of a clip.
    EXPECT_EQ(AudioClip::Create("three", AudioClip::FloatSamples(6), 3, 1000), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", AudioClip::FloatSamples(6), 1, 0), nullptr);
    EXPECT_EQ(AudioClip::Create("odd", AudioClip::Int16Samples(5), 2, 1000), nullptr);
    AudioClipPtr stereo = AudioClip::Create("ok", AudioClip::Int16Samples(44100), 2, 22050);
    ASSERT_NE(stereo, nullptr);
    // 44100 samples over two channels are 22050 per channel, one second at that rate. Samples stay
    // in the format they were given, so the float view is null here.
    EXPECT_DOUBLE_EQ(stereo->Length(), 1.0);
    EXPECT_NE(stereo->Int16s(), nullptr);
    EXPECT_EQ(stereo->Floats(), nullptr);
}

}  // namespace
}  // namespace gf
