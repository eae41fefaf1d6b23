/*
 * Drives a world through frames of chosen length and checks how physics steps, repeating calls and
 * coroutine sequences follow game time and real time. Small components count or log what the world
 * calls, and the tests compare those records after a known number of frames. Frame lengths are
 * passed in, so no test sleeps or depends on the machine's speed. Scaling time to zero separates
 * the two clocks: game time stops while real time goes on.
 */
#include <gtest/gtest.h>

#include "../scene/Recorder.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

using test::RunFrames;

class StepCounter : public Component {
public:
    void OnPhysicsStep() override { ++steps; }
    int steps = 0;
};

TEST(Time, PhysicsStepsFollowScaledTime) {
    World world;
    auto& counter = world.CreateObject("c").AddComponent<StepCounter>();
    RunFrames(world, 60);  // one second at 60 fps
    // 50 steps in one second make a physics step 0.02 s long, so steps do not line up with the
    // 1/60 s frames.
    EXPECT_EQ(counter.steps, 50);

    world.GetTime().SetTimeScale(0.0f);
    RunFrames(world, 60);
    EXPECT_EQ(counter.steps, 50);
    // Only the first 60 frames counted as game time, whereas all 120 counted as real time.
    EXPECT_NEAR(world.GetTime().GameTime(), 1.0, 1e-9);
    EXPECT_NEAR(world.GetTime().RealTime(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(Time, LongFrameIsCappedAndDropsTheBacklog) {
    World world;
    auto& counter = world.CreateObject("c").AddComponent<StepCounter>();
    // Two seconds hold 100 steps of 0.02 s, more than one frame may run. The next frame of 0.02 s
    // adds exactly one step, which shows that the excess was discarded and not carried over.
    world.RunFrame(2.0);
    EXPECT_EQ(counter.steps, World::kMaxPhysicsStepsPerFrame);
    world.RunFrame(0.02);
    EXPECT_EQ(counter.steps, World::kMaxPhysicsStepsPerFrame + 1);
}

class Clock : public Component {
public:
    void OnStart() override {
        // Delay 0 and period 1, both in game seconds: the first call does not need the clock to
        // move, the later ones do.
        InvokeRepeating([this] { ++ticks; }, 0.0, 1.0);
    }
    int ticks = 0;
};

TEST(Time, RepeatingCallWithDelayZeroFiresAtOnceThenEveryPeriodUntilCancelled) {
    World world;
    auto& clock = world.CreateObject("clock").AddComponent<Clock>();
    world.GetTime().SetTimeScale(0.0f);
    RunFrames(world, 120);  // frozen: only the immediate first call
    EXPECT_EQ(clock.ticks, 1);

    world.GetTime().SetTimeScale(1.0f);
    // 60 frames make one game second, one full period. The two frozen seconds before it add
    // nothing towards the next call.
    RunFrames(world, 60);
    EXPECT_EQ(clock.ticks, 2);
    RunFrames(world, 60);
    EXPECT_EQ(clock.ticks, 3);

    clock.CancelInvokes();
    RunFrames(world, 180);
    EXPECT_EQ(clock.ticks, 3);
}

struct SequenceLog {
    std::vector<std::string> steps;
};

// Offers one sequence for each kind of wait and logs each point it reaches, so the log shows how
// far a sequence got.
class Runner : public Component {
public:
    explicit Runner(SequenceLog& log) : log_(log) {}

    Sequence GameTimeSequence() {
        log_.steps.push_back("begin");
        co_await Wait(1.0);
        log_.steps.push_back("after 1s");
        co_await NextFrame();
        log_.steps.push_back("next frame");
    }
    Sequence RealTimeSequence() {
        co_await WaitRealtime(0.5);
        log_.steps.push_back("real 0.5s");
    }
    Sequence PhysicsSequence() {
        co_await NextPhysicsStep();
        log_.steps.push_back("physics");
    }

private:
    // Held by reference, so the log must outlive the component; the tests declare it before the
    // world, which is therefore destroyed first.
    SequenceLog& log_;
};

TEST(Sequences, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeGoesOn) {
    SequenceLog log;
    World world;
    auto& runner = world.CreateObject("r").AddComponent<Runner>(log);
    SequenceHandle game = runner.StartSequence(runner.GameTimeSequence());
    runner.StartSequence(runner.RealTimeSequence());
    EXPECT_EQ(log.steps, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait

    world.GetTime().SetTimeScale(0.0f);
    // 90 frames are 1.5 real seconds, enough for the 0.5 s real-time wait and also for the 1 s
    // game-time wait if that were wrongly counting.
    RunFrames(world, 90);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"begin", "real 0.5s"}));
    EXPECT_TRUE(game.IsRunning());

    world.GetTime().SetTimeScale(1.0f);
    RunFrames(world, 60);
    EXPECT_EQ(log.steps.back(), "after 1s");
    // Waiting for the next frame never completes in the frame that began the wait, so "next frame"
    // needs this extra one, after which the sequence has ended.
    world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(log.steps.back(), "next frame");
    EXPECT_FALSE(game.IsRunning());
}

TEST(Sequences, PhysicsStepWaitResumesOnlyWhenAStepRuns) {
    SequenceLog log;
    World world;
    auto& runner = world.CreateObject("r").AddComponent<Runner>(log);
    runner.StartSequence(runner.PhysicsSequence());
    // Half of a 0.02 s step; the second frame of 0.01 s completes it and resumes the sequence.
    world.RunFrame(0.01);  // no step yet
    EXPECT_TRUE(log.steps.empty());
    world.RunFrame(0.01);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"physics"}));
}

TEST(Sequences, StopAndOwnerDestructionEndThem) {
    SequenceLog log;
    World world;
    auto& runner = world.CreateObject("r").AddComponent<Runner>(log);
    SequenceHandle stopped = runner.StartSequence(runner.GameTimeSequence());
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRunning());

    SequenceHandle destroyed = runner.StartSequence(runner.GameTimeSequence());
    // The runner reference must not be used once frames run after this, but the handle can still
    // be asked about its sequence.
    world.Destroy(runner.Object());
    RunFrames(world, 120);
    EXPECT_FALSE(destroyed.IsRunning());
    // Each start logs "begin" at once. 120 frames are two seconds, so a sequence that survived its
    // 1 s wait would have logged more.
    EXPECT_EQ(log.steps, (std::vector<std::string>{"begin", "begin"}));
    EXPECT_EQ(world.GetScheduler().RunningSequenceCount(), 0u);
}

TEST(Sequences, DeactivatingTheObjectStopsThem) {
    SequenceLog log;
    World world;
    auto& runner = world.CreateObject("r").AddComponent<Runner>(log);
    SequenceHandle handle = runner.StartSequence(runner.GameTimeSequence());
    // Active again before any frame runs, so the deactivation itself must end the sequence, and
    // reactivating does not resume it.
    runner.Object().SetActive(false);
    runner.Object().SetActive(true);
    RunFrames(world, 120);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.steps, (std::vector<std::string>{"begin"}));
}

}  // namespace
}  // namespace gf
