/*
 * Checks how many particles live at a time and how they start, move and change. Particles come
 * from three sources, the rates that run with each frame, the burst when playing starts, and
 * direct Emit calls; tests of Emit stop the system first so that the other two add nothing.
 * Lifetimes, the particle limit, an undrawn run and the drawing quality then cut the count down.
 */
#include <gtest/gtest.h>

#include "TestFrame.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

using test::kFrame;

void RunFor(World& world, double seconds) {
    // Rounds to the nearest frame, so a quotient that lands just under a whole number does not
    // lose one. RunFor(world, kFrame) is exactly one frame.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
}

// The system is already playing when it is returned, before the caller changes its settings. The
// world owns it.
ParticleSystem& MakeSparks(World& world) {
    auto& sparks = world.CreateObject("sparks").AddComponent<ParticleSystem>();
    sparks.main.startLifetime = 1.0f;
    sparks.emission.rateOverTime = 30.0f;
    return sparks;
}

TEST(ParticleSystem, CountGrowsWhileEmittingAndDecaysAfterTheLifetime) {
    World world;
    ParticleSystem& sparks = MakeSparks(world);
    ASSERT_TRUE(sparks.IsEmitting());
    RunFor(world, 0.5);
    // 30 a second for half a second gives 15; one either way allows for where the frame boundaries
    // fall.
    EXPECT_NEAR(sparks.ParticleCount(), 15, 1);
    RunFor(world, 1.5);
    EXPECT_NEAR(sparks.ParticleCount(), 30, 1);  // steady: rate × lifetime

    sparks.emission.enabled = false;
    EXPECT_FALSE(sparks.IsEmitting());
    RunFor(world, 0.5);
    EXPECT_GT(sparks.ParticleCount(), 0);
    // 1.05 s after emission ended, even the youngest particle has outlived its one second.
    RunFor(world, 0.55);
    EXPECT_EQ(sparks.ParticleCount(), 0);
}

TEST(ParticleSystem, ARunThatIsNeverDrawnKeepsNoParticles) {
    World world;
    world.Context().SetDrawn(false);
    ParticleSystem& sparks = MakeSparks(world);
    sparks.emission.burst = 20;
    sparks.Play();
    RunFor(world, 0.5);
    // Emitting is reported from the playing state and settings, so it reads the same in an undrawn
    // run although no particles exist.
    EXPECT_TRUE(sparks.IsEmitting());
    EXPECT_EQ(sparks.ParticleCount(), 0);
}

TEST(ParticleSystem, EmitRespectsMaxParticlesAndDeactivationClears) {
    World world;
    ParticleSystem& sparks = MakeSparks(world);
    sparks.Stop();
    sparks.main.maxParticles = 8;
    sparks.Emit(20);
    EXPECT_EQ(sparks.ParticleCount(), 8);
    sparks.Object().SetActive(false);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    // Activation starts playing again even though Stop was called before.
    sparks.Object().SetActive(true);
    EXPECT_TRUE(sparks.IsPlaying());  // play on awake
}

TEST(ParticleSystem, ParticlesStartWithTheStartValuesInsideTheCone) {
    World world;
    ParticleSystem& sparks = MakeSparks(world);
    sparks.Stop();
    sparks.GetTransform().SetPosition({0, 1, 0});
    sparks.main.startColor = {1, 0.5f, 0, 1};
    sparks.main.startSpeed = 4.0f;
    sparks.shape.angle = 20.0f;
    sparks.Emit(50);
    for (const Particle& p : sparks.Particles()) {
        EXPECT_EQ(p.color, glm::vec4(1, 0.5f, 0, 1));
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
        // The object is not turned, so the cone opens along +Z and z / speed is the cosine of the
        // angle to its axis: at least cos(20 degrees), about 0.94.
        EXPECT_GE(p.velocity.z / 4.0f, std::cos(glm::radians(20.0f)) - 1e-5f);
        EXPECT_NEAR(p.position.y, 1.0f, 1.0f + 1e-5f);
    }
}

TEST(ParticleSystem, SameSeedRepeatsAndGravityPullsDown) {
    World world;
    ParticleSystem& a = MakeSparks(world);
    ParticleSystem& b = MakeSparks(world);
    for (ParticleSystem* s : {&a, &b}) {
        // Seeded before the first frame, so both systems draw the same random sequence from their
        // first particle on.
        s->SetRandomSeed(42);
        s->main.gravityModifier = 1.0f;
        s->main.startSpeed = 0.0f;
    }
    RunFor(world, 0.5);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (int i = 0; i < a.ParticleCount(); ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    }
    // Start speed is zero, so this is gravity alone: more than 4 within half a second takes a pull
    // above 8 units per second squared.
    EXPECT_LT(a.Particles().front().velocity.y, -4.0f);
}

TEST(ParticleSystem, RateOverDistanceEmitsAsTheEmitterMoves) {
    World world;
    ParticleSystem& trail = MakeSparks(world);
    trail.emission.rateOverTime = 0.0f;
    trail.emission.rateOverDistance = 2.0f;
    RunFor(world, 0.2);
    EXPECT_EQ(trail.ParticleCount(), 0);
    trail.GetTransform().SetPosition({0, 0, 5});
    RunFor(world, kFrame);
    // The jump of 5 units is measured in the next frame: 5 x 2 per unit = 10.
    EXPECT_EQ(trail.ParticleCount(), 10);
}

TEST(ParticleSystem, BurstComesOnceEachTimePlayingStarts) {
    World world;
    auto& blast = world.CreateObject("blast").AddComponent<ParticleSystem>();
    blast.emission.rateOverTime = 0.0f;
    blast.emission.burst = 12;
    blast.main.startLifetime = 0.5f;
    // Adding the component already started it, before the burst was set; switching the object off
    // and on starts it anew with the burst.
    blast.Object().SetActive(false);
    blast.Object().SetActive(true);  // play on awake
    EXPECT_EQ(blast.ParticleCount(), 12);
    blast.Play();  // already playing: no second burst
    EXPECT_EQ(blast.ParticleCount(), 12);
    RunFor(world, 0.6);
    EXPECT_EQ(blast.ParticleCount(), 0);
    blast.Stop();
    // Only a start from the stopped state brings the burst again, and it comes at once, without a
    // frame.
    blast.Play();
    EXPECT_EQ(blast.ParticleCount(), 12);
}

TEST(ParticleSystem, SizeColourAndSpeedChangeOverEachLifetime) {
    World world;
    ParticleSystem& smoke = MakeSparks(world);
    // Stopped, so Simulate ages the one emitted particle without adding others.
    smoke.Stop();
    smoke.main.startSize = 2.0f;
    smoke.main.startColor = {1.0f, 0.5f, 0.2f, 1.0f};
    smoke.main.startSpeed = 10.0f;
    smoke.overLifetime = {3.0f, {0.5f, 0.5f, 0.5f, 0.0f}, 1.0f};
    smoke.Emit(1);
    smoke.Simulate(0.5f);  // half of its one-second life
    const Particle& p = smoke.Particles().front();
    // The size factor runs from 1 to 3 over the life, so halfway it is 2, and 2 x 2 = 4.
    EXPECT_FLOAT_EQ(p.size, 4.0f);
    // Colour factors run from 1 in the same way: red 1 x 0.75, alpha 1 x 0.5.
    EXPECT_NEAR(p.color.x, 0.75f, 1e-5f);
    EXPECT_NEAR(p.color.w, 0.5f, 1e-5f);
    // Drag takes off a linear share: 10 x (1 - 1 x 0.5) = 5, where exponential decay would leave
    // about 6.07.
    EXPECT_NEAR(glm::length(p.velocity), 5.0f, 1e-4f);  // drag 1 per second over half a second
    EXPECT_EQ(p.startSize, 2.0f);
}

TEST(ParticleSystem, RandomStartValuesStayWithinTheirFraction) {
    World world;
    ParticleSystem& fire = MakeSparks(world);
    fire.Stop();
    fire.main.startSpeed = 8.0f;
    fire.main.startSize = 2.0f;
    fire.main.startLifetime = 1.0f;
    // The random part only lowers a start value: speed 8 with 0.5 gives 4 to 8, size 2 with 0.25
    // gives 1.5 to 2.
    fire.main.startSpeedRandom = 0.5f;
    fire.main.startSizeRandom = 0.25f;
    fire.main.startLifetimeRandom = 2.0f;  // clamped to 1: from zero to the full lifetime
    fire.Emit(200);
    float slowest = 8.0f;
    for (const Particle& p : fire.Particles()) {
        const float speed = glm::length(p.velocity);
        slowest = std::min(slowest, speed);
        EXPECT_GE(speed, 4.0f - 1e-4f);
        EXPECT_LE(speed, 8.0f + 1e-4f);
        EXPECT_GE(p.size, 1.5f - 1e-5f);
        EXPECT_LE(p.size, 2.0f);
        EXPECT_GE(p.lifetime, 0.0f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    EXPECT_LT(slowest, 5.0f);  // the spread is used, not just allowed
}

TEST(ParticleSystem, ALowDrawingQualityThinsBurstsRatesAndTheLimit) {
    RunContext low;
    low.Record<RenderQualityChoice>().quality = RenderQuality::Low;
    const float share = ProfileOf(RenderQuality::Low).particleShare;
    // With a full share the low-quality pass below would prove nothing.
    ASSERT_LT(share, 1.0f);
    // The null entry stands for a world made without a context, which keeps the full counts.
    for (RunContext* context : {static_cast<RunContext*>(nullptr), &low}) {
        SCOPED_TRACE(context ? "low quality" : "a run that never draws");
        const float kept = context ? share : 1.0f;
        std::unique_ptr<World> world = context ? std::make_unique<World>(*context) : std::make_unique<World>();
        ParticleSystem& sparks = MakeSparks(*world);
        sparks.Stop();
        sparks.main.maxParticles = 40;
        sparks.Emit(20);
        EXPECT_EQ(sparks.ParticleCount(), std::lround(20 * kept));
        sparks.Emit(100);
        EXPECT_EQ(sparks.ParticleCount(), std::lround(40 * kept)) << "the limit is thinned too";

        ParticleSystem& smoke = MakeSparks(*world);  // 30 a second, living one second
        RunFor(*world, 2.0);
        EXPECT_NEAR(smoke.ParticleCount(), 30 * kept, 1);
        // Stop leaves living particles alone, so Clear is needed for the count to begin at zero.
        smoke.Stop();
        smoke.Clear();
        smoke.Emit(1);
        EXPECT_EQ(smoke.ParticleCount(), 1) << "a single particle is never thinned away";
    }
}

}  // namespace
}  // namespace gf
