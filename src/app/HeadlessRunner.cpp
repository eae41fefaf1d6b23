/*
 * Plays the game in fixed time steps without drawing, once or for a series of races. The recording
 * to play back and the output files are prepared first and shared by the whole series, while each
 * run builds its own settings scope, driver and world. A driver decides the start scene, acts
 * between frames, may end the run and writes the report. The first run with a nonzero code ends
 * the series and gives the process its exit code.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>

#include "app/CommandLine.h"
#include "app/ContentDirSetup.h"
#include "app/HeadlessDriver.h"
#include "app/InputRecording.h"
#include "app/PlayerStandIn.h"
#include "app/ProcessMemory.h"
#include "app/RaceDriver.h"
#include "app/RunScope.h"
#include "app/TapScript.h"
#include "app/TraceWriter.h"
#include "content/EngineSetup.h"
#include "content/ads/AdsObject.h"
#include "content/GameScenes.h"
#include "core/GameplayOptions.h"
#include "platform/app/AppServices.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr double kDefaultRunSeconds = 10.0;

/// A plain run from a scene (the main menu unless --scene says otherwise) for a number of
/// frames or seconds, reporting every observable. With --autopilot or --weapon a stand-in acts
/// for the player in every race the run comes to.
class SceneDriver : public HeadlessDriver {
public:
    explicit SceneDriver(const CommandLine& options)
        : scene_(options.scene.value_or(kFirstScene)),
          autopilot_(options.autopilot),
          standIn_(options.autopilot, options.autopilot, options.weapon) {}
    int StartScene() const override { return scene_; }
    // Runs before the scene is loaded, so objects built with it already find the autopilot choice
    // in the run's context.
    void Prepare(RunContext& context) override { GameplayOptions::Of(context).autopilot = autopilot_; }
    void BeforeFrame(World& world) override { standIn_.BeforeFrame(world); }
    int Report(const World& world, long long frames, double /*wallSeconds*/, std::ostream& out) override {
        const Time& time = world.GetTime();
        out << "headless run: scene " << world.CurrentSceneIndex() << ", " << frames << " frames, " << std::fixed
            << std::setprecision(2) << time.RealTime() << " s real, " << time.GameTime() << " s game time\n";
        if (const auto* observables = world.GetService<Observables>()) {
            for (const auto& entry : observables->Snapshot()) {
                out << "  " << entry.name << " = ";
                // The value is a variant, and the generic lambda prints whichever type it holds.
                std::visit([&](const auto& v) { out << v; }, entry.value);
                out << '\n';
            }
        }
        return 0;
    }

private:
    int scene_;
    bool autopilot_;
    PlayerStandIn standIn_;
};

std::unique_ptr<HeadlessDriver> DriverFor(const CommandLine& options) {
    if (options.race) return std::make_unique<RaceDriver>(options);
    return std::make_unique<SceneDriver>(options);
}

/// One run in a fresh world and settings scope: frames until the driver or a limit ends it,
/// or until the recording or the trace can no longer be written.
int RunOnce(const CommandLine& options, const InputRecording& recording, InputRecorder* recorder, TraceWriter* trace,
            std::ostream& out, std::ostream& err) {
    // Declared before the driver and the world, so it is destroyed after them. The world is built
    // on this scope's context and must not outlive it.
    RunScope run(options, err);
    run.Context().SetDrawn(false);
    const std::unique_ptr<HeadlessDriver> driver = DriverFor(options);
    World world(run.Context());
    InstallEngineServices(world);
    RegisterGameScenes(world);
    if (!options.noAds) InstallAds(world);
    const int scene = driver->StartScene();
    // Scenes are known only after registration, so a bad --scene number is caught here, before
    // loading it.
    if (!world.HasScene(scene)) {
        err << "error: there is no scene " << scene << '\n';
        return 2;
    }
    driver->Prepare(run.Context());
    world.LoadSceneNow(scene);

    Input& input = *world.GetService<Input>();
    TapScript taps(options.taps, recording.taps);
    const AppServices* app = world.GetService<AppServices>();
    // A race runs to its result unless a limit is given; a plain scene for ten seconds.
    const double defaultSeconds = options.race ? HUGE_VAL : kDefaultRunSeconds;
    // A frame count switches the time limit off: "--frames 5 --seconds 1" plays five frames
    // however long they are. Without either option a race gets an infinite limit and a plain scene
    // the default seconds.
    const double runSeconds = options.frames ? HUGE_VAL : options.seconds.value_or(defaultSeconds);
    // Minus one marks "no frame limit". Zero is a real limit that plays no frames but still
    // reports.
    const long long frameLimit = options.frames.value_or(-1);
    auto outputLost = [&] { return (recorder && !recorder->Error().empty()) || (trace && !trace->Error().empty()); };
    InputPlayback playback(recording.events);
    long long frames = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    // Real time is a sum of rounded steps and can end a hair below the limit. The epsilon keeps
    // that remainder from costing an extra frame: 10 seconds at 1/60 should take 600 frames, not
    // 601.
    while ((frameLimit < 0 ? world.GetTime().RealTime() + kTimeEpsilon < runSeconds : frames < frameLimit) &&
           !driver->Finished(world) && !outputLost() && !(app && app->QuitRequested())) {
        // Input and taps due by the end of the coming frame are queued before it runs. The driver
        // acts after them, so it sees the world with the frame's scripted input already handed
        // over.
        const double frameEnd = world.GetTime().RealTime() + options.frameTime;
        playback.QueueDue(input, frameEnd);
        if (const std::string problem = taps.BeforeFrame(world, frameEnd); !problem.empty()) {
            err << "error: " << problem << '\n';
            return 1;
        }
        driver->BeforeFrame(world);
        world.RunFrame(options.frameTime);
        ++frames;
        // Written after the frame, since only then is it known which input the frame applied.
        if (recorder) recorder->Write(world.GetTime().RealTime(), input.AppliedThisFrame());
        if (trace) trace->MaybeWrite(world);
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int code = driver->Report(world, frames, wallSeconds, out);
    // Checked after the report, so the result is still printed, but a tap left over turns the exit
    // code into 1 whatever the driver returned.
    if (const std::string problem = taps.Unfinished(); !problem.empty()) {
        err << "error: " << problem << '\n';
        return 1;
    }
    return code;
}

}  // namespace

int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err) {
    const std::optional<InputRecording> prepared = PrepareRun(options, err);
    if (!prepared) return 2;
    const InputRecording& recording = *prepared;
    std::optional<InputRecorder> recorder;
    if (options.recordFile) {
        // Opening the outputs before the first run makes an unusable path fail at once with code
        // 2, instead of after a long simulation.
        recorder.emplace(*options.recordFile);
        if (!recorder->Error().empty()) {
            err << "error: " << recorder->Error() << '\n';
            return 2;
        }
    }
    std::optional<TraceWriter> trace;
    if (options.traceFile) {
        trace.emplace(*options.traceFile, options.traceEvery);
        if (!trace->Error().empty()) {
            err << "error: " << trace->Error() << '\n';
            return 2;
        }
    }

    for (int race = 0; race < options.races; ++race) {
        CommandLine raceOptions = options;
        // With --seed 5 and --races 3 the runs use seeds 5, 6 and 7. The addition is unsigned, so
        // it wraps to 0 after 4294967295.
        raceOptions.seed = options.seed + static_cast<std::uint32_t>(race);
        const int code =
            RunOnce(raceOptions, recording, recorder ? &*recorder : nullptr, trace ? &*trace : nullptr, out, err);
        if (code != 0) return code;
        if (options.races > 1) {
            // Progress goes to the error stream, which keeps the output stream to the reports
            // alone, and std::endl flushes it after each race.
            err << "race " << race + 1 << " of " << options.races << " (seed " << raceOptions.seed
                << "): resident memory " << std::fixed << std::setprecision(1)
                << static_cast<double>(ResidentMemoryBytes()) / (1024.0 * 1024.0) << " MB" << std::endl;
        }
    }
    // A run whose recording or trace was lost has failed, whatever it reported.
    for (const std::string* error : {recorder ? &recorder->Error() : nullptr, trace ? &trace->Error() : nullptr}) {
        if (error && !error->empty()) {
            err << "error: " << *error << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace gf
