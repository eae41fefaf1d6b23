#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/RaceDriver.h"
#include "app/RaceReadout.h"
#include "app/RunScope.h"
#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "heapcount/HeapCount.h"
#include "platform/base/BlockRecycler.h"
#include "platform/scene/World.h"

namespace gf::test {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
/// The first seconds of a race fill caches, pools and lists.
constexpr double kWarmUpSeconds = 5.0;

struct SteadyFrames {
    long long frames = 0;
    unsigned long long allocations = 0;
};

/// A whole autopiloted race as the headless runner drives it, counting the allocations of its
/// steady frames: racing from start to end of the frame, after warm-up, with no object made.
SteadyFrames RunRace(int mode, int level, std::uint32_t seed) {
    CommandLine options;
    options.race = true;
    options.autopilot = true;
    options.mode = mode;
    options.level = level;
    options.seed = seed;
    std::ostringstream warnings;
    RunScope run(options, warnings);
    run.Context().SetDrawn(false);
    RaceDriver driver(options);
    World world(run.Context());
    InstallEngineServices(world);
    RegisterGameScenes(world);
    driver.Prepare(run.Context());
    world.LoadSceneNow(driver.StartScene());

    SteadyFrames steady;
    while (!driver.Finished(world)) {
        driver.BeforeFrame(world);
        const bool warm = world.GetTime().GameTime() > kWarmUpSeconds;
        const bool racingBefore = RaceReadout(world).Phase() == "racing";
        const auto made = world.ObjectsCreated();
        const auto before = heap::Count();
        world.RunFrame(kFrameSeconds);
        const auto allocated = heap::Count() - before;
        if (warm && racingBefore && RaceReadout(world).Phase() == "racing" && world.ObjectsCreated() == made) {
            ++steady.frames;
            steady.allocations += allocated;
        }
    }
    return steady;
}

// A real race - five cars, weapons, wheels, contacts, the HUD and the stand-in's fingers - once
// warmed up reaches the heap in no frame that makes no object.
TEST(RaceAllocationTest, SteadyFramesOfARaceAllocateNothing) {
    if (!heap::Counting() || !BlockRecycler::kKeepsBlocks) {
        GTEST_SKIP() << "a sanitized build gives every block back to the heap";
    }
    heap::CountThisThread();
    for (const auto& [mode, level] : {std::pair{0, 1}, std::pair{1, 3}}) {
        const SteadyFrames steady = RunRace(mode, level, 7);
        EXPECT_GT(steady.frames, 3000) << "mode " << mode << " level " << level << ": the race ran";
        EXPECT_EQ(steady.allocations, 0u) << "mode " << mode << " level " << level;
    }
}

}  // namespace
}  // namespace gf::test
