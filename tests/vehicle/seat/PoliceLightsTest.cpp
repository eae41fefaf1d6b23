/*
 * Runs a light bar frame by frame and checks its flash pattern, its siren and the switch that
 * turns it on and off. Build assembles the bar, Frames advances the world, and Lamps condenses the
 * four lights into one character, so a whole pattern can be compared as a string. Build has to
 * come first, because the helpers work through pointers it fills in. The last two tests use the
 * full seat instead and drive the same switch through the HUD button, a key and a direct call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/EngineSetup.h"
#include "content/hud/GameplayHud.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/scene/World.h"
#include "platform/ui/PointerDriver.h"
#include "vehicle/PoliceLights.h"
#include "vehicle/seat/SeatFixture.h"

namespace gf::test {
namespace {

AudioClipPtr Siren(std::string name) {
    // Half a second of mono silence: 4000 samples at 8000 per second.
    return AudioClip::Create(std::move(name), AudioClip::FloatSamples(4000, 0.0f), 1, 8000);
}

/// A light bar with two red and two blue lights and a siren, run at 60 frames per second.
class PoliceLightsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    PoliceLightsTest() { InstallEngineServices(world_); }

    void Build(std::vector<AudioClipPtr> clips = {Siren("wail"), Siren("yelp")}) {
        // The guard spans the whole assembly, so the siren, clips and lamp lists are all filled in
        // before its scope ends. The clip test relies on this: it finds a clip chosen right after
        // Build, before any frame has run.
        World::BuildGuard guard(world_);
        SceneObject& bar = world_.CreateObject("LightBar");
        siren_ = &bar.AddComponent<AudioSource>();
        // With play-on-awake off, a siren found playing was started by PoliceLights and not by the
        // source itself.
        siren_->SetPlayOnAwake(false);
        siren_->SetLoop(true);
        lights_ = &bar.AddComponent<PoliceLights>();
        lights_->policeAudioSource = siren_;
        lights_->policeAudioClips = std::move(clips);
        for (int i = 0; i < 2; ++i) {
            lights_->RedLights.emplace_back(world_.CreateObject("Red", &bar).AddComponent<Light>());
            lights_->BlueLights.emplace_back(world_.CreateObject("Blue", &bar).AddComponent<Light>());
        }
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_.RunFrame(kFrame);
    }

    /// "R" red on, "B" blue on, "-" dark; mixed states read "?".
    std::string Lamps() const {
        auto all = [](const std::vector<Ref<Light>>& group, bool on) {
            for (const Ref<Light>& light : group) {
                if (light->Enabled() != on) return false;
            }
            return true;
        };
        const bool red = all(lights_->RedLights, true);
        const bool blue = all(lights_->BlueLights, true);
        // "Off" is asked separately because !red would also hold for a pair with one lamp lit.
        // Such a pair, or both colours on together, falls through to "?".
        const bool redOff = all(lights_->RedLights, false);
        const bool blueOff = all(lights_->BlueLights, false);
        if (red && blueOff) return "R";
        if (blue && redOff) return "B";
        if (redOff && blueOff) return "-";
        return "?";
    }

    World world_;
    AudioSource* siren_ = nullptr;
    PoliceLights* lights_ = nullptr;
};

// Covers 39 frames, or 13 ticks of three frames: one full cycle of twelve ticks and the first tick
// again, which is why the expected string ends in the "R" it starts with.
TEST_F(PoliceLightsTest, EachTickTakesThreeFramesAndThePatternRepeatsAfterTwelve) {
    Build();
    std::vector<int> ticks;
    std::string lamps;
    for (int frame = 0; frame < 39; ++frame) {
        Frames(1);
        ticks.push_back(lights_->lightNum);
        // Lamps are sampled on the first frame of each tick, giving one character per tick.
        if (frame % 3 == 0) lamps += Lamps();
    }
    // Integer division groups the frames by three: index 13 gives 13 / 3 = 4, so tick 5, and index
    // 36 gives 12 % 12 = 0, so tick 1 again.
    for (int frame = 0; frame < 39; ++frame) EXPECT_EQ(ticks[frame], frame / 3 % 12 + 1) << "frame " << frame + 1;
    EXPECT_EQ(lamps, "R-R-B-B-----R");
}

TEST_F(PoliceLightsTest, SwitchingOffDarkensAtOnceAndSwitchingOnResumesTheTick) {
    Build();
    Frames(14);  // the second of tick 5's three frames
    ASSERT_EQ(lights_->lightNum, 5);
    ASSERT_EQ(Lamps(), "B");
    const float left = lights_->timer;

    lights_->activeLight = false;
    Frames(1);
    EXPECT_EQ(Lamps(), "-");
    EXPECT_TRUE(siren_->Mute());
    // Thirty frames would be ten ticks if the pattern kept running, so an unchanged tick and an
    // exactly equal timer show that it is suspended, not restarted.
    Frames(30);
    EXPECT_EQ(lights_->lightNum, 5);
    EXPECT_EQ(lights_->timer, left);

    lights_->activeLight = true;
    Frames(1);  // the last frame of tick 5
    EXPECT_EQ(lights_->lightNum, 5);
    EXPECT_EQ(Lamps(), "B");
    EXPECT_FALSE(siren_->Mute());
    EXPECT_TRUE(siren_->IsPlaying());
    Frames(1);
    EXPECT_EQ(lights_->lightNum, 6);
    EXPECT_EQ(Lamps(), "-");
}

TEST_F(PoliceLightsTest, SirenPlaysAClipFromTheListAndGetsAFreshOneWhenMuted) {
    const std::vector<AudioClipPtr> clips = {Siren("wail"), Siren("yelp")};
    Build(clips);
    // Either clip is accepted, so the test does not depend on which one is picked.
    auto fromList = [&] { return siren_->Clip() == clips[0] || siren_->Clip() == clips[1]; };
    EXPECT_TRUE(fromList());
    EXPECT_TRUE(siren_->IsPlaying());
    lights_->activeLight = false;
    Frames(1);
    EXPECT_TRUE(fromList());
    EXPECT_TRUE(siren_->Mute());
    lights_->activeLight = true;
    Frames(1);
    EXPECT_TRUE(siren_->IsPlaying());
}

TEST_F(PoliceLightsTest, EmptyClipListStillMutesAndDarkens) {
    // The explicit empty list replaces the default pair of clips.
    Build({});
    EXPECT_FALSE(siren_->Clip());
    Frames(2);
    lights_->activeLight = false;
    Frames(1);
    EXPECT_TRUE(siren_->Mute());
    EXPECT_EQ(Lamps(), "-");
}

using PoliceToggle = SeatFixture;

TEST_F(PoliceToggle, FirstPressKeepsTheLightsOnAndTheSecondSwitchesThemOff) {
    BuildSeat(1);
    // A bare component without lamps or siren is enough here, as only its activeLight flag is
    // checked.
    PoliceLights& lights = CarObject(0).AddComponent<PoliceLights>();
    PointerDriver pointers(world_);
    ASSERT_TRUE(pointers.Click(hud::kPolice));
    Frames(1);
    EXPECT_EQ(Seat().PLValue, 1);
    EXPECT_TRUE(lights.activeLight);
    // The E key drives the same toggle as the HUD button: the button took PLValue from 0 to 1, and
    // the key takes it back to 0 and the lights with it.
    input_->Queue(InputEvent::KeyDown(Key::E));
    Frames(1);
    EXPECT_EQ(Seat().PLValue, 0);
    EXPECT_FALSE(lights.activeLight);
}

TEST_F(PoliceToggle, CarWithoutLightsIgnoresTheToggle) {
    BuildSeat(1);
    Seat().PoliceLightSwitch();
    // On a car with lights the first switch would give 1, so 0 shows that the call left the state
    // alone.
    EXPECT_EQ(Seat().PLValue, 0);
}

}  // namespace
}  // namespace gf::test
