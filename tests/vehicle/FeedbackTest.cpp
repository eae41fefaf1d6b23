// The feedback stages: brake and reverse lights, the engine sound mix and the per-wheel
// surface effects.
#include "CarFixture.h"

#include "content/audio/CarSoundClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/MathUtil.h"
#include "vehicle/CarLightsStage.h"
#include "vehicle/EngineSound.h"
#include "vehicle/WheelGroundEffects.h"

namespace gf::test {
namespace {

class FeedbackTest : public CarFixture {
protected:
    /// The car on the fixture's ground with its drive step off, so a test sets the state the
    /// stages read.
    VehicleControl& StillCar() {
        VehicleControl& car = SpawnCar();
        car.SetEnabled(false);
        return car;
    }
};

// Both conditions count: a light that is enabled but faded to zero intensity is dark, and so is
// one with intensity left that is disabled.
bool Lit(const Ref<Light>& light) { return light->Enabled() && light->intensity > 0.0f; }

TEST_F(FeedbackTest, BrakeLightsWhileBrakingOrStandingReverseLightsOnlyBackingUp) {
    VehicleControl& car = StillCar();
    struct Case {
        float speed, accel;
        bool brake;
        int gear;
        bool brakeLit, reverseLit;
    };
    const Case cases[] = {
        {0.5f, 0.0f, false, 1, true, false},                                         // standing
        {30.0f, -0.2f, false, 2, true, false},                                       // foot brake
        {30.0f, 0.5f, true, 2, true, false},                                         // handbrake
        {30.0f, 0.5f, false, 2, false, false}, {3.0f, 1.0f, false, 0, false, true},  // backing up
        {2.0f, 1.0f, false, 0, false, false},                                        // not above speed 2
        {3.0f, 1.0f, false, 1, false, false},
    };
    // The cases share one car, so each starts from the intensities the one before it left. The
    // update loop therefore has to cover a full swing of 8.0 in either direction, or a case would
    // be judged in mid-fade.
    for (const Case& c : cases) {
        car.speed = c.speed;
        car.accel = c.accel;
        car.brake = c.brake;
        car.currentGear = c.gear;
        for (int i = 0; i < 20; ++i) UpdateCarLights(car);  // 0.5 a step: 16 steps to full
        for (const Ref<Light>& light : car.carLights.brakeLights) {
            EXPECT_EQ(Lit(light), c.brakeLit) << "speed " << c.speed << " gear " << c.gear;
            EXPECT_FLOAT_EQ(light->intensity, c.brakeLit ? 8.0f : 0.0f);
        }
        for (const Ref<Light>& light : car.carLights.reverseLights) {
            EXPECT_EQ(Lit(light), c.reverseLit) << "speed " << c.speed << " gear " << c.gear;
        }
    }
    // This relies on the last case having left the brake lights at zero (speed 3, first gear, no
    // brake). Standing still then asks for light, and a single update shows the size of one step.
    // A case added at the end with the brakes lit would break this check.
    car.speed = 0.0f;
    UpdateCarLights(car);
    EXPECT_FLOAT_EQ(car.carLights.brakeLights[0]->intensity, 0.5f) << "fades in by 0.5 a step";
}

TEST_F(FeedbackTest, EnginePitchFollowsTheEngineSpeed) {
    VehicleControl& car = StillCar();
    const CarSounds& sounds = car.carSounds;
    car.accel = 1.0f;
    car.motorRPM = 1500.0f;
    UpdateEngineSound(car);
    EXPECT_FLOAT_EQ(car.Pitch, 1.7f);
    EXPECT_FLOAT_EQ(sounds.HighEngine->Pitch(), 1.7f);
    EXPECT_FLOAT_EQ(car.PitchDelay, 1.7f);
    car.motorRPM = 5200.0f;
    UpdateEngineSound(car);
    EXPECT_FLOAT_EQ(car.Pitch, 3.55f);
    EXPECT_FLOAT_EQ(sounds.LowEngine->Pitch(), 3.55f);

    // Idling (pitch exactly 1): the idle layer comes up and the pitches stay.
    car.motorRPM = 0.0f;
    // Read before the update, because the check compares the two volumes. Equality is allowed, so
    // an idle layer that does not move still passes; only a falling one fails.
    const float idleBefore = sounds.IdleEngine->Volume();
    UpdateEngineSound(car);
    EXPECT_EQ(car.Pitch, 1.0f);
    EXPECT_FLOAT_EQ(sounds.HighEngine->Pitch(), 3.55f);
    EXPECT_FLOAT_EQ(car.PitchDelay, 3.55f);
    EXPECT_GE(sounds.IdleEngine->Volume(), idleBefore);
}

TEST_F(FeedbackTest, AGearChangeBringsTheLowLayerBackUntilItHasFaded) {
    VehicleControl& car = StillCar();
    AudioSource& low = *car.carSounds.LowEngine;
    AudioSource& high = *car.carSounds.HighEngine;
    car.accel = 1.0f;
    car.motorRPM = 3000.0f;
    // Forty updates let the crossfade settle with the high layer up and the low one nearly silent.
    // The ASSERTs guard this starting point, since the swap checked below means nothing without
    // it.
    for (int i = 0; i < 40; ++i) UpdateEngineSound(car);
    ASSERT_LT(low.Volume(), 0.05f);
    ASSERT_GT(high.Volume(), 0.95f);

    car.shiftTime = 1.5f;  // a shift up
    // The hold is probed just before its end: after 14 updates the low layer is still up and the
    // high one down. The fifteenth must leave shiftTime at exactly zero, and after that forty
    // updates are enough to bring the high layer back.
    for (int i = 0; i < 14; ++i) UpdateEngineSound(car);
    EXPECT_GT(low.Volume(), 0.3f);
    EXPECT_LT(high.Volume(), 0.1f);
    UpdateEngineSound(car);
    EXPECT_EQ(car.shiftTime, 0.0f);
    for (int i = 0; i < 40; ++i) UpdateEngineSound(car);
    EXPECT_GT(high.Volume(), 0.95f);
}

class SurfaceEffectsTest : public FeedbackTest {
protected:
    // The grass is only a tagged collider to name in a hit. The tests pass their hits in by hand,
    // so the car never has to drive onto it.
    void SetUp() override {
        grass = &world.CreateObject("Grass");
        grass->SetTag("grass");
        grassCollider = &grass->AddComponent<BoxCollider>(glm::vec3(10.0f, 1.0f, 10.0f));
        grass->GetTransform().SetPosition({100.0f, -0.5f, 100.0f});
        CarTuning tuning;
        // The flag decides whether plain rolling has an effect: grass emits at speed 6, while
        // street stays quiet until the wheels brake or slide. The list has to be filled before
        // SpawnCar, which takes the tuning.
        tuning.surfaces = {SurfaceTuning{"street", false}, SurfaceTuning{"grass", true}};
        car = &SpawnCar(AiSpawn(), tuning);
        car->SetEnabled(false);
    }

    // The contact point lies 0.4 below the centre of wheel 0, the distance at which the visible
    // wheel stays where it is. It is taken from the wheel's position at the time of the call, so a
    // hit built earlier goes stale once the wheel moves.
    WheelHit HitOn(Collider& collider, float sidewaysSlip = 0.0f) {
        WheelHit hit;
        hit.collider = &collider;
        hit.point = car->wheels[0].wheel->GetTransform().Position() - glm::vec3(0.0f, 0.4f, 0.0f);
        hit.sidewaysSlip = sidewaysSlip;
        return hit;
    }

    // One call is one update for each of the four wheels, all with the same hit. The point
    // therefore belongs to wheel 0 whichever wheel is updated. A wheel in the air is tested by
    // passing a null hit to the stage directly.
    void Contact(const WheelHit& hit) {
        for (int i = 0; i < 4; ++i) UpdateWheelGroundEffects(*car, i, &hit);
    }

    // The effect objects come with the first contact, so these accessors may be used only after a
    // Contact call; before it there is nothing to dereference.
    ParticleSystem& Emitter(int i) { return *car->Particle[i]->GetComponent<ParticleSystem>(); }
    AudioSource& Source(int i) { return *car->Particle[i]->GetComponent<AudioSource>(); }
    // A source that has no clip yet yields an empty name instead of a null dereference, so clip
    // checks also work where none was chosen.
    std::string ClipOf(int i) { return Source(i).Clip() ? Source(i).Clip()->Name() : ""; }

    SceneObject* grass = nullptr;
    BoxCollider* grassCollider = nullptr;
    VehicleControl* car = nullptr;
};

TEST_F(SurfaceEffectsTest, EffectObjectsAreClonedOnFirstContactWithPositionalSound) {
    Contact(HitOn(*groundCollider));
    for (int i = 0; i < 4; ++i) {
        SceneObject* effect = car->Particle[i].Get();
        // This must stop the test on failure, because the lines below read through the pointer.
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Name(), "WheelParticle");
        EXPECT_EQ(effect->Parent(), &car->Object());
        EXPECT_FLOAT_EQ(Source(i).MaxDistance(), 50.0f);
        EXPECT_FLOAT_EQ(Source(i).SpatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(Source(i).DopplerLevel(), 5.0f);
        EXPECT_EQ(Source(i).Rolloff(), AudioRolloff::Custom);
    }
    SceneObject* first = car->Particle[0].Get();
    Contact(HitOn(*groundCollider));
    EXPECT_EQ(car->Particle[0].Get(), first) << "one effect object per wheel for the car's life";
}

TEST_F(SurfaceEffectsTest, RollingOnAGroundedSurfaceEmitsAtHalfVolumeOnEveryWheel) {
    car->speed = 6.0f;
    Contact(HitOn(*grassCollider));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Emitter(i).emission.enabled) << i;
        EXPECT_FLOAT_EQ(Source(i).Volume(), 0.5f);
        EXPECT_EQ(ClipOf(i), car_clips::kRolling);
        EXPECT_TRUE(Source(i).IsPlaying());
    }
}

TEST_F(SurfaceEffectsTest, HandbrakeOnStreetEmitsFromTheBackWheelsOnly) {
    car->speed = 30.0f;
    Contact(HitOn(*groundCollider));  // rolling on street: everything off
    // 0.3 is a marker that differs from both the rolling volume of 0.5 and the skid volume of 1.0,
    // and a fade would lower it. Finding it again on the front wheels shows that the handbrake
    // contact left their volume alone.
    for (int i = 0; i < 4; ++i) Source(i).SetVolume(0.3f);
    car->brake = true;
    Contact(HitOn(*groundCollider));
    for (int i : {2, 3}) {
        EXPECT_TRUE(Emitter(i).emission.enabled);
        EXPECT_FLOAT_EQ(Source(i).Volume(), 1.0f) << "full volume";
        EXPECT_EQ(ClipOf(i), car_clips::kSkid);
    }
    for (int i : {0, 1}) {
        EXPECT_FALSE(Emitter(i).emission.enabled) << "front wheels keep their state";
        EXPECT_FLOAT_EQ(Source(i).Volume(), 0.3f);
        EXPECT_EQ(ClipOf(i), car_clips::kSkid) << "the clip follows the brake all the same";
    }
    car->accel = -1.0f;  // the foot brake holds all four
    Contact(HitOn(*groundCollider));
    EXPECT_TRUE(Emitter(0).emission.enabled);
}

TEST_F(SurfaceEffectsTest, SlidingSidewaysPicksTheSkidClipBeforeItEmits) {
    car->speed = 30.0f;
    // 0.55 lies between two limits: it is enough to choose the skid clip but not to emit. The next
    // contact uses -0.65, which shows that the size of the slip counts and not its direction.
    Contact(HitOn(*groundCollider, 0.55f));
    EXPECT_EQ(ClipOf(2), car_clips::kSkid);
    EXPECT_FALSE(Emitter(2).emission.enabled) << "emission needs a slip above 0.6";
    Contact(HitOn(*groundCollider, -0.65f));
    EXPECT_TRUE(Emitter(2).emission.enabled);
    EXPECT_FALSE(Emitter(0).emission.enabled) << "a sliding front wheel without braking keeps its state";
}

TEST_F(SurfaceEffectsTest, AlmostStoppedWithHandbrakeFadesOutWithoutStopping) {
    car->speed = 30.0f;
    car->brake = true;
    Contact(HitOn(*groundCollider));
    // The handbrake stays on, so the drop in speed alone ends the emission. The volume takes one
    // fade step from 1.0: with a fixed step of 0.02 s the factor is 10 × 0.02 = 0.2, which leaves
    // 0.8.
    car->speed = 0.9f;
    Contact(HitOn(*groundCollider));
    EXPECT_FALSE(Emitter(2).emission.enabled);
    EXPECT_FLOAT_EQ(Source(2).Volume(), Lerp(1.0f, 0.0f, 10.0f * static_cast<float>(Time::kFixedStep)));
    EXPECT_TRUE(Source(2).IsPlaying()) << "faded, never stopped";
}

TEST_F(SurfaceEffectsTest, UnknownSurfaceKeepsClipAndColourAndAirborneWheelsStopEmitting) {
    car->speed = 6.0f;
    Contact(HitOn(*grassCollider));
    const glm::vec4 grassColour = Emitter(1).main.startColor;
    SceneObject& ice = world.CreateObject("Ice");
    ice.SetTag("ice");
    auto& iceCollider = ice.AddComponent<BoxCollider>();
    Contact(HitOn(iceCollider));
    EXPECT_FALSE(Emitter(1).emission.enabled) << "no entry: not grounded, no brake, no slide";
    EXPECT_EQ(ClipOf(1), car_clips::kRolling);
    EXPECT_EQ(Emitter(1).main.startColor, grassColour);

    // Back on grass the wheel emits again, so the emission found off below is the work of the null
    // hit and not a leftover from the ice.
    Contact(HitOn(*grassCollider));
    const float volume = Source(1).Volume();
    UpdateWheelGroundEffects(*car, 1, nullptr);
    EXPECT_FALSE(Emitter(1).emission.enabled);
    EXPECT_FLOAT_EQ(Source(1).Volume(), volume) << "in the air the sound is left alone";
}

TEST_F(SurfaceEffectsTest, VisibleWheelSitsOnTheGroundNeverAboveItsRestHeight) {
    WheelComponent& wheel = car->wheels[0];
    Transform& visible = wheel.wheel->GetTransform();
    WheelHit hit = HitOn(*groundCollider);
    const float before = visible.LocalPosition().y;
    // The wheel centre belongs 0.4 above the contact point. A point 0.5 below the centre therefore
    // lowers the wheel by 0.1.
    hit.point = visible.Position() - glm::vec3(0.0f, 0.5f, 0.0f);  // 0.1 below the tyre
    UpdateWheelGroundEffects(*car, 0, &hit);
    EXPECT_NEAR(visible.LocalPosition().y, before - 0.1f, 1e-3f);

    // Measured from the lowered wheel, a point only 0.1 below the centre asks for a rise of 0.3.
    // That would end 0.2 above the starting height, so the result is held at pos_y.
    hit.point = visible.Position() - glm::vec3(0.0f, 0.1f, 0.0f);  // pushed up into the arch
    UpdateWheelGroundEffects(*car, 0, &hit);
    EXPECT_FLOAT_EQ(visible.LocalPosition().y, wheel.pos_y);
}

// An undrawn run shows and plays nothing, but its effect objects are made all the same: each
// one's particles seed themselves from the run's random source, which the race draws from too.
TEST_F(SurfaceEffectsTest, AnUndrawnRunMakesTheEffectObjectsButLeavesEffectsAndWheelsAlone) {
    world.Context().SetDrawn(false);
    car->speed = 30.0f;
    car->brake = true;
    Transform& visible = car->wheels[2].wheel->GetTransform();
    const glm::vec3 rest = visible.LocalPosition();
    // Grass, speed, handbrake and a slip of 0.9 together would make a drawn run emit, play and
    // pick the skid clip, so each check below can fail if the drawn flag is ignored.
    WheelHit hit = HitOn(*grassCollider, 0.9f);
    // HitOn measures from wheel 0, so the point is set again from wheel 2, the one whose height is
    // checked.
    hit.point = visible.Position() - glm::vec3(0.0f, 0.5f, 0.0f);  // a drawn wheel would drop 0.1
    Contact(hit);
    ASSERT_NE(car->Particle[2].Get(), nullptr);
    EXPECT_FALSE(Emitter(2).emission.enabled);
    EXPECT_FALSE(Source(2).IsPlaying());
    EXPECT_NE(ClipOf(2), car_clips::kSkid) << "a drawn run would pick the skid";
    EXPECT_EQ(visible.LocalPosition(), rest);
    UpdateWheelGroundEffects(*car, 2, nullptr);
    EXPECT_EQ(visible.LocalPosition(), rest) << "nor does an airborne wheel hang";
    world.Context().SetDrawn(true);
}

}  // namespace
}  // namespace gf::test
