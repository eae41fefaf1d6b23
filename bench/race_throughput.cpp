// Whole headless races, autopiloted, in every mode-0 and mode-1 level over several seeds:
// simulated seconds per wall second, wall time per 1/60 s of game split by frame part, heap
// allocations per frame (every operator new of the thread that runs the frames, Bullet's
// memory included: see heapcount/HeapCount.h), peak resident memory and the time from setting
// a race up to its first frame.
//
//   bench_race_throughput [--seeds N] [--levels L] [--modes 0,1] [--max-seconds S] [--where]
// --where also prints the call stacks of the allocations made after warm-up: of racing frames
// that make no object, of racing frames that spawn, and of the frames around the race.
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RaceDriver.h"
#include "app/RaceReadout.h"
#include "app/RunScope.h"
#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "heapcount/HeapCount.h"
#include "platform/scene/World.h"

// --- Where the allocations come from ----------------------------------------------------

namespace {
/// Distinct call stacks of allocations while `recording` is set (--where), with how often
/// each was seen, kept in fixed storage: one table for racing frames that make no object
/// (steady), one for racing frames that spawn, one for the frames around the race (the
/// finish, the result screen). A frame's stacks wait in `staged` until the frame is known.
constexpr int kStackDepth = 16;
constexpr int kMaxStacks = 4096;
struct Stack {
    void* frames[kStackDepth];
    int depth;
    long long count;
};
struct StackTable {
    Stack stacks[kMaxStacks];
    int count = 0;

    void Add(const Stack& seen) {
        Stack* same = std::find_if(stacks, stacks + count, [&](const Stack& s) {
            return s.depth == seen.depth && std::equal(s.frames, s.frames + s.depth, seen.frames);
        });
        if (same != stacks + count) {
            same->count += seen.count;
        } else if (count < kMaxStacks) {
            stacks[count++] = seen;
        }
    }
};
StackTable steadyStacks;
StackTable spawnStacks;
StackTable aroundStacks;
StackTable staged;
bool recording = false;

/// The heap count's observer: the stack of an allocation, while recording.
void Record() {
    if (!recording) return;
    Stack seen{};
    seen.depth = backtrace(seen.frames, kStackDepth);
    seen.count = 1;
    staged.Add(seen);
}

/// Files the frame's stacks under `into`.
void FileStaged(StackTable& into) {
    for (int i = 0; i < staged.count; ++i) into.Add(staged.stacks[i]);
    staged.count = 0;
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
using gf::FrameTimings;

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Options {
    bool where = false;
    int seeds = 3;
    int levels = 99;
    std::vector<int> modes{0, 1};
    double maxSeconds = 900.0;
};

struct RaceFigures {
    int mode = 0;
    int level = 0;
    std::uint32_t seed = 0;
    int cars = 0;
    long long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;  // inside RunFrame only
    double startSeconds = 0.0;  // from setting the race up to the end of its first frame
    FrameTimings timings;
    unsigned long long allocations = 0;
    /// Frames after warm-up (spawns included), and their allocations.
    long long warmFrames = 0;
    unsigned long long warmAllocations = 0;
    /// Frames after warm-up that the race runs through, start to end (spawns included; the
    /// frame that decides the race, with its save, and the result screen are around it), and
    /// their allocations.
    long long racingFrames = 0;
    unsigned long long racingAllocations = 0;
    long long racingFramesAllocating = 0;
    /// Racing frames in which no object was made (no spawn), and their allocations.
    long long steadyFrames = 0;
    unsigned long long steadyAllocations = 0;
    long long steadyFramesAllocating = 0;
    /// Frames after warm-up around the race (the finish, the result screen).
    long long aroundFrames = 0;
    long long aroundFramesAllocating = 0;
    int levelCount = 0;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

RaceFigures RunRace(int mode, int level, std::uint32_t seed, double maxSeconds, bool where) {
    gf::CommandLine options;
    options.race = true;
    options.autopilot = true;
    options.mode = mode;
    options.level = level;
    options.seed = seed;
    options.maxSeconds = maxSeconds;

    RaceFigures figures;
    figures.mode = mode;
    figures.level = level;
    figures.seed = seed;
    const auto setUp = Clock::now();
    gf::RunScope run(options, std::cerr);
    run.Context().SetDrawn(false);  // as the headless runner
    gf::RaceDriver driver(options);
    gf::World world(run.Context());
    gf::InstallEngineServices(world);
    gf::RegisterGameScenes(world);
    driver.Prepare(run.Context());
    world.LoadSceneNow(driver.StartScene());
    world.SetFrameTimings(&figures.timings);

    while (!driver.Finished(world)) {
        driver.BeforeFrame(world);  // the stand-in player and the report, not the game
        const bool warm = world.GetTime().GameTime() > 5.0;
        const bool racingBefore = gf::RaceReadout(world).Phase() == "racing";
        const auto objectsBefore = world.ObjectsCreated();
        const auto allocationsBefore = gf::heap::Count();
        // Only frames after warm-up are recorded.
        recording = where && warm;
        const auto start = Clock::now();
        world.RunFrame(kFrameSeconds);
        const auto end = Clock::now();
        recording = false;
        const auto allocated = gf::heap::Count() - allocationsBefore;
        const bool racing = warm && racingBefore && gf::RaceReadout(world).Phase() == "racing";
        const bool spawned = world.ObjectsCreated() != objectsBefore;
        FileStaged(!racing ? aroundStacks : spawned ? spawnStacks : steadyStacks);
        if (figures.frames == 0) figures.startSeconds = Seconds(end - setUp);
        ++figures.frames;
        figures.wallSeconds += Seconds(end - start);
        figures.allocations += allocated;
        // The first seconds fill caches and pools; later racing frames that make no object are
        // steady.
        if (warm) {
            ++figures.warmFrames;
            figures.warmAllocations += allocated;
        }
        if (racing) {
            ++figures.racingFrames;
            figures.racingAllocations += allocated;
            if (allocated > 0) ++figures.racingFramesAllocating;
        }
        if (racing && !spawned) {
            ++figures.steadyFrames;
            figures.steadyAllocations += allocated;
            if (allocated > 0) ++figures.steadyFramesAllocating;
        }
        if (warm && !racing) {
            ++figures.aroundFrames;
            if (allocated > 0) ++figures.aroundFramesAllocating;
        }
    }
    const gf::RaceReadout race(world);
    figures.cars = static_cast<int>(race.Cars().size());
    figures.levelCount = race.Get<int>("race/levelCount", 0);
    figures.level = race.Get<int>("race/CurrentLevel", level);
    figures.gameSeconds = world.GetTime().GameTime();
    return figures;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The recorded call stacks, most frequent first: each frame as its module, its offset there
/// (what `addr2line -f -i -C -e MODULE OFFSET` reads, inlined callers included) and its symbol.
void PrintStacks(StackTable& table, const char* title) {
    std::sort(table.stacks, table.stacks + table.count, [](const Stack& a, const Stack& b) { return a.count > b.count; });
    std::printf("\nallocations after warm-up %s by call stack, %d distinct:\n", title, table.count);
    for (int c = 0; c < table.count && c < 120; ++c) {
        const Stack& stack = table.stacks[c];
        std::printf("%lld x\n", stack.count);
        for (int f = 1; f < stack.depth; ++f) {
            Dl_info info{};
            if (dladdr(stack.frames[f], &info) == 0 || !info.dli_fname) {
                std::printf("    %p\n", stack.frames[f]);
                continue;
            }
            // The return address points after the call: one byte back lies inside it.
            const auto offset = reinterpret_cast<std::uintptr_t>(stack.frames[f]) -
                                reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
            std::printf("    %s 0x%zx %s\n", info.dli_fname, static_cast<std::size_t>(offset),
                        info.dli_sname ? info.dli_sname : "");
        }
    }
}

void PrintHeader() {
    std::printf("%-4s %-5s %-4s %-4s %7s %8s %7s | %6s %6s %6s %6s %6s %6s | %8s %7s %7s %9s %8s\n", "mode",
                "level", "seed", "cars", "game s", "sim x", "us/fr", "input", "phHook", "phStep", "update", "late",
                "end", "alloc/fr", "warm/fr", "race/fr", "steady/fr", "start ms");
}

void PrintRace(const RaceFigures& f) {
    const double gameFrames = f.gameSeconds / kFrameSeconds;
    auto perFrame = [&](double seconds) { return gameFrames > 0 ? seconds * 1e6 / gameFrames : 0.0; };
    std::printf("%-4d %-5d %-4u %-4d %7.1f %8.1f %7.1f |", f.mode, f.level, f.seed, f.cars, f.gameSeconds,
                f.wallSeconds > 0 ? f.gameSeconds / f.wallSeconds : 0.0, perFrame(f.wallSeconds));
    for (const auto& spent : f.timings.spent) std::printf(" %6.1f", perFrame(Seconds(spent)));
    std::printf(" | %8.2f %7.3f %7.4f %9.4f %8.1f\n", f.frames ? double(f.allocations) / double(f.frames) : 0.0,
                f.warmFrames ? double(f.warmAllocations) / double(f.warmFrames) : 0.0,
                f.racingFrames ? double(f.racingAllocations) / double(f.racingFrames) : 0.0,
                f.steadyFrames ? double(f.steadyAllocations) / double(f.steadyFrames) : 0.0, f.startSeconds * 1e3);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--where") {
            options.where = true;
        } else if (arg == "--seeds" && hasValue) {
            options.seeds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--levels" && hasValue) {
            options.levels = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--max-seconds" && hasValue) {
            options.maxSeconds = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--modes" && hasValue) {
            options.modes.clear();
            std::stringstream list(argv[++i]);
            for (std::string mode; std::getline(list, mode, ',');) options.modes.push_back(std::clamp(std::atoi(mode.c_str()), 0, 2));
        } else {
            std::fprintf(stderr, "usage: %s [--seeds N] [--levels L] [--modes 0,1] [--max-seconds S] [--where]\n",
                         argv[0]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    gf::heap::CountThisThread();
    gf::heap::SetObserver(Record);
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    std::printf("wall time in microseconds per 1/60 s of game; allocations per frame (warm: every frame after 5 s "
                "of game; race: warm frames the race runs through, spawns included; steady: race frames that make no "
                "object)\n");
    PrintHeader();
    RaceFigures total;
    std::vector<double> startTimes;
    for (int mode : options.modes) {
        for (int level = 1; level <= options.levels; ++level) {
            int levelCount = 0;
            for (int s = 0; s < options.seeds; ++s) {
                const RaceFigures f = RunRace(mode, level, static_cast<std::uint32_t>(7 + s), options.maxSeconds, options.where);
                PrintRace(f);
                std::fflush(stdout);
                levelCount = f.levelCount;
                total.frames += f.frames;
                total.gameSeconds += f.gameSeconds;
                total.wallSeconds += f.wallSeconds;
                total.allocations += f.allocations;
                total.warmFrames += f.warmFrames;
                total.warmAllocations += f.warmAllocations;
                total.racingFrames += f.racingFrames;
                total.racingAllocations += f.racingAllocations;
                total.racingFramesAllocating += f.racingFramesAllocating;
                total.steadyFrames += f.steadyFrames;
                total.steadyAllocations += f.steadyAllocations;
                total.steadyFramesAllocating += f.steadyFramesAllocating;
                total.aroundFrames += f.aroundFrames;
                total.aroundFramesAllocating += f.aroundFramesAllocating;
                for (std::size_t p = 0; p < total.timings.spent.size(); ++p) total.timings.spent[p] += f.timings.spent[p];
                startTimes.push_back(f.startSeconds);
            }
            if (level >= levelCount) break;  // the mode's last level
        }
    }
    std::sort(startTimes.begin(), startTimes.end());
    std::printf("all races: ");
    PrintHeader();
    PrintRace(total);
    std::printf("racing frames %lld, of which allocating %lld; steady frames %lld, of which allocating %lld; frames "
                "around the race %lld, of which allocating %lld; peak resident memory %.1f MB; start-up median %.1f ms\n",
                total.racingFrames, total.racingFramesAllocating, total.steadyFrames, total.steadyFramesAllocating,
                total.aroundFrames, total.aroundFramesAllocating,
                PeakResidentMegabytes(),
                startTimes.empty() ? 0.0 : startTimes[startTimes.size() / 2] * 1e3);
    if (options.where) {
        PrintStacks(steadyStacks, "in racing frames that make no object");
        PrintStacks(spawnStacks, "in racing frames that spawn");
        PrintStacks(aroundStacks, "in frames around the race (the finish, the result screen)");
    }
    return 0;
}
