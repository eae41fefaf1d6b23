// CPU time of one drawn frame in the window build, on SDL's offscreen driver (EGL +
// llvmpipe, the software renderer), split into game update, physics and drawing (the 3-D
// view, the UI and presenting, which waits for the rasterizer): the main menu, and the race
// of level 1 mid-race with the player's car on autopilot, at each drawing quality (the argument:
// 0 low, 1 medium, 2 high). The rasterizer's threads come from LP_NUM_THREADS.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/WindowApp.h"
#include "content/GameScenes.h"
#include "content/race/RaceDialogs.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/scene/RunContext.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/PointerDriver.h"
#include "race/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Physics time of a frame: from the first physics-step hook of each step (this component
/// is created first, so it runs first) to the end of the services' step (StepEnd is added
/// last, after the physics world).
struct PhysicsClock {
    Clock::time_point stepStart;
    double seconds = 0.0;
};

class StepStart : public gf::Component {
public:
    explicit StepStart(PhysicsClock& clock) : clock_(clock) {}
    void OnPhysicsStep() override { clock_.stepStart = Clock::now(); }

private:
    PhysicsClock& clock_;
};

class StepEnd : public gf::WorldService {
public:
    explicit StepEnd(PhysicsClock& clock) : clock_(clock) {}
    void StepPhysics(gf::World&) override {
        clock_.seconds += std::chrono::duration<double>(Clock::now() - clock_.stepStart).count();
    }

private:
    PhysicsClock& clock_;
};

constexpr double kFrame = 1.0 / 60.0;

/// An offscreen 1280×720 window with a memory settings store and fresh game state, its
/// world's physics steps timed.
class BenchWindow {
public:
    BenchWindow(benchmark::State& state, gf::RenderQuality quality) : quality_(quality) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        gf::WindowSettings window;
        window.vsync = false;
        std::string error;
        app_ = gf::WindowApp::Open(window, nullptr, error, &context_, quality);
        if (!app_) {
            state.SkipWithError(error.c_str());
            return;
        }
        app_->GetWorld().EmplaceService<StepEnd>(physics_);
        gf::RegisterGameScenes(app_->GetWorld());
    }
    ~BenchWindow() { app_.reset(); }

    gf::WindowApp* App() { return app_.get(); }

    void Load(int scene) {
        app_->GetWorld().LoadSceneNow(scene);
        app_->GetWorld().CreateObject("Physics clock").AddComponent<StepStart>(physics_);
    }

    void Frame() {
        app_->Frame(kFrame);
        app_->Present();
    }

    /// Runs the benchmark's frames and reports their update, physics and drawing times.
    void Measure(benchmark::State& state) {
        double update = 0.0;
        double draw = 0.0;
        double cpuDraw = 0.0;
        double drawCalls = 0.0;
        double triangles = 0.0;
        physics_.seconds = 0.0;
        for (auto _ : state) {
            app_->Frame(kFrame);
            const Clock::time_point presentStart = Clock::now();
            app_->Present();
            const gf::FrameTiming& timing = app_->LastTiming();
            update += timing.events + timing.world;
            draw += timing.draw + std::chrono::duration<double>(Clock::now() - presentStart).count();
            cpuDraw += timing.drawCpu;
            drawCalls += timing.drawCalls;
            triangles += timing.meshTriangles;
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["update_ms"] = (update - physics_.seconds) / frames * 1e3;
        state.counters["physics_ms"] = physics_.seconds / frames * 1e3;
        state.counters["draw_ms"] = draw / frames * 1e3;
        state.counters["draw_cpu_ms"] = cpuDraw / frames * 1e3;
        state.counters["draw_calls"] = drawCalls / frames;
        state.counters["mesh_triangles"] = triangles / frames;
        state.SetLabel(app_->RendererName() + ", 1280x720, " + std::string(gf::NameOf(quality_)) + " quality");
    }

private:
    gf::RenderQuality quality_;
    gf::MemorySettingsStore settings_;
    gf::RunContext context_{settings_};
    std::unique_ptr<gf::WindowApp> app_;
    PhysicsClock physics_;
};

void BM_WindowFrameOfTheMainMenu(benchmark::State& state) {
    BenchWindow window(state, gf::kDefaultRenderQuality);
    if (!window.App()) return;
    window.Load(gf::kFirstScene);
    for (int i = 0; i < 10; ++i) window.Frame();
    window.Measure(state);
}
BENCHMARK(BM_WindowFrameOfTheMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowFrameOfTheRace(benchmark::State& state) {
    BenchWindow window(state, static_cast<gf::RenderQuality>(state.range(0)));
    if (!window.App()) return;
    gf::GameplayOptions::Of(window.App()->GetWorld().Context()).autopilot = true;
    window.Load(gf::scenes::kGameplay);
    gf::World& world = window.App()->GetWorld();
    window.Frame();
    gf::PointerDriver(world).Click(gf::race_ui::kBriefingStart);
    // The countdown, then a few seconds of racing so the field is spread and moving.
    const gf::LevelManager* controller = world.FindComponent<gf::LevelManager>();
    for (int i = 0; i < 600 && controller && controller->Phase() != gf::RacePhase::Racing; ++i) window.Frame();
    for (int i = 0; i < 180; ++i) window.Frame();
    window.Measure(state);
}
// CPU time counts every thread, the rasterizer's too: on a loaded machine, that divided by the
// rasterizer's threads is what a frame costs when they have their cores to themselves.
BENCHMARK(BM_WindowFrameOfTheRace)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
