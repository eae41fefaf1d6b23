// CPU time of one drawn frame of the demo scene in the window build, on SDL's offscreen
// driver (EGL + llvmpipe, the software renderer), split into game update, physics and
// drawing (the 3-D view, the UI and presenting, which waits for the rasterizer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/window/WindowApp.h"
#include "content/GameScenes.h"
#include "platform/settings/ActiveSettings.h"
#include "platform/settings/MemorySettingsStore.h"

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

void BM_WindowFrameOfTheDemoScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gf::MemorySettingsStore settings;
    gf::SetActiveSettings(&settings);
    gf::WindowSettings window;
    window.vsync = false;
    std::string error;
    auto app = gf::WindowApp::Open(window, nullptr, error);
    if (!app) {
        state.SkipWithError(error.c_str());
        return;
    }
    gf::World& world = app->GetWorld();
    PhysicsClock physics;
    world.EmplaceService<StepEnd>(physics);
    gf::RegisterGameScenes(world);
    world.LoadSceneNow(gf::kFirstScene);
    world.CreateObject("Physics clock").AddComponent<StepStart>(physics);
    for (int i = 0; i < 10; ++i) {
        app->Frame(1.0 / 60.0);
        app->Present();
    }

    double update = 0.0;
    double draw = 0.0;
    physics.seconds = 0.0;
    for (auto _ : state) {
        app->Frame(1.0 / 60.0);
        const Clock::time_point presentStart = Clock::now();
        app->Present();
        const gf::FrameTiming& timing = app->LastTiming();
        update += timing.events + timing.world;
        draw += timing.draw + std::chrono::duration<double>(Clock::now() - presentStart).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_ms"] = (update - physics.seconds) / frames * 1e3;
    state.counters["physics_ms"] = physics.seconds / frames * 1e3;
    state.counters["draw_ms"] = draw / frames * 1e3;
    state.SetLabel(app->RendererName() + ", 1280x720");
    app.reset();
    gf::SetActiveSettings(nullptr);
}
BENCHMARK(BM_WindowFrameOfTheDemoScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
