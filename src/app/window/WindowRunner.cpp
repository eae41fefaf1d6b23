#include "app/window/WindowRunner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/CommandLine.h"
#include "app/ContentDirSetup.h"
#include "app/InputRecording.h"
#include "app/PlayerStandIn.h"
#include "app/RaceDriver.h"
#include "app/RenderQualitySetting.h"
#include "app/RunScope.h"
#include "app/TapScript.h"
#include "app/window/OpenAlBackend.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "content/GameScenes.h"
#include "content/ads/AdsObject.h"
#include "core/GameplayOptions.h"
#include "platform/app/AppServices.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"

namespace gf {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;
constexpr double kLongestFrame = 0.1;      // a stall is not replayed as game time
constexpr double kHeldPollSeconds = 0.05;  // how often a held (unfocused) game looks for focus

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value && *value;
}

int TargetFrameRate(World& world) {
    const AppServices* services = world.GetService<AppServices>();
    const int rate = services ? services->TargetFrameRate() : 0;
    // Zero or less, or no AppServices at all, means the game has expressed no wish.
    return rate > 0 ? rate : kDefaultFrameRate;
}

/// Sleeps away what is left of a frame that should last `frameSeconds`, unless vsync
/// already paces presenting at about that rate.
void Pace(const WindowApp& app, Clock::time_point frameStart, int targetRate) {
    const int refresh = app.RefreshRate();
    // With a target of 60, a vsynced display of 60 or 61 Hz already sets the pace, and a sleep on
    // top could miss a refresh. A 144 Hz display, or one whose rate is reported as 0, falls
    // through and waits until 16.7 ms after the frame began. If that moment has passed,
    // sleep_until returns at once.
    if (app.Vsync() && refresh > 0 && refresh <= targetRate + 1) return;
    const auto end = frameStart + std::chrono::duration<double>(1.0 / targetRate);
    std::this_thread::sleep_until(end);
}

/// Whether this frame is the one --screenshot saves: the first at --screenshot-at game
/// seconds, else the last of --frames.
bool ShotDue(const CommandLine& options, const World& world, long long frames, long long frameLimit) {
    // The small margin absorbs rounding in a summed clock: ten steps of 0.1 add up to
    // 0.9999999999999999, which should still count as 1 s.
    if (options.screenshotAt) return world.GetTime().GameTime() + 1e-9 >= *options.screenshotAt;
    return frames == frameLimit;
}

}  // namespace

bool WindowWanted(const CommandLine& options) {
    if (options.headless) return false;
    if (options.window) return true;
    if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The offscreen driver shows nothing to a player, so it is worth a window only when a picture
    // is to be saved.
    return driver && std::string_view(driver) == "offscreen" && options.screenshotFile.has_value();
}

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err) {
    const std::optional<InputRecording> prepared = PrepareRun(options, err);
    if (!prepared) return 2;
    const InputRecording& recording = *prepared;
    InputPlayback playback(recording.events);
    // Must be declared before `app`: locals are destroyed in reverse order, and the world inside
    // the app uses this run's context until it is gone.
    RunScope run(options, err);
    WindowSettings windowSettings;
    windowSettings.width = options.width;
    windowSettings.height = options.height;
    windowSettings.fullscreen = options.fullscreen;
    std::string error;
    const RenderQuality quality = RunRenderQuality(options, run.Context().Settings(), err);
    std::unique_ptr<WindowApp> app = WindowApp::Open(
        windowSettings, [&err] { return OpenAlBackend::OpenDefault(err); }, error, &run.Context(), quality);
    if (!app) {
        err << "error: " << error << " (run with --headless to race without a window)\n";
        return kNoWindowExitCode;
    }
    World& world = app->GetWorld();
    RegisterGameScenes(world);
    if (!options.noAds) InstallAds(world);
    // A window opens on the main menu, or on the race with --race (mode, level and car from
    // the options), or on the scene --scene names. With --autopilot or --weapon a stand-in acts
    // for the player in every race; the player closes the briefing otherwise.
    std::optional<RaceDriver> race;
    if (options.race) race.emplace(options);
    // --race wins over --scene when both are given. The check below relies on the scenes having
    // been registered above.
    const int scene = race ? race->StartScene() : options.scene.value_or(kFirstScene);
    if (!world.HasScene(scene)) {
        err << "error: there is no scene " << scene << '\n';
        return 2;
    }
    // Set before the scene is loaded, because gameplay scenes take the flag when they are built.
    GameplayOptions::Of(run.Context()).autopilot = options.autopilot;
    std::optional<PlayerStandIn> standIn;
    if (options.autopilot || options.weapon) standIn.emplace(options.autopilot, options.autopilot, options.weapon);
    TapScript taps(options.taps, recording.taps);
    if (race) race->Prepare(run.Context());
    world.LoadSceneNow(scene);

    const bool fixedFrames = options.screenshotFile.has_value();
    // -1 means no limit. --screenshot alone gives 1, so the first frame is saved and the loop
    // ends; --screenshot-at ignores --frames, since the number of frames to that moment is not
    // known beforehand.
    const long long frameLimit = options.screenshotAt ? -1 : options.frames.value_or(fixedFrames ? 1 : -1);
    long long frames = 0;
    bool shot = false;
    const Clock::time_point wallStart = Clock::now();
    Clock::time_point last = wallStart;
    for (bool running = true; running && (frameLimit < 0 || frames < frameLimit);) {
        const Clock::time_point start = Clock::now();
        // After a stall of 2 s the game moves on by only 0.1 s. `last` is still set to the true
        // start, so the remaining 1.9 s are dropped and not caught up later.
        const double elapsed = std::min(std::chrono::duration<double>(start - last).count(), kLongestFrame);
        last = start;
        const double frameLength = fixedFrames ? options.frameTime : elapsed;
        // The world time at which the coming frame will end: at 1.00 s with a frame of 0.02 s it
        // is 1.02. Input and taps are given this time before Frame() so that they can take effect
        // within that frame.
        const double frameEnd = world.GetTime().RealTime() + frameLength;
        if (Input* input = world.GetService<Input>()) playback.QueueDue(*input, frameEnd);
        if (const std::string problem = taps.BeforeFrame(world, frameEnd); !problem.empty()) {
            err << "error: " << problem << '\n';
            return 1;
        }
        if (standIn) standIn->BeforeFrame(world);
        if (race) race->Track(world);
        running = app->Frame(frameLength);
        ++frames;
        if (options.seconds && world.GetTime().RealTime() >= *options.seconds) running = false;
        // Has to come before Present(), as the back buffer's content is not guaranteed after a
        // swap. `shot` keeps the file from being written twice.
        if (fixedFrames && !shot && ShotDue(options, world, frames, frameLimit)) {
            const std::string problem = WritePng(*options.screenshotFile, app->DrawableSize(), app->Capture());
            if (!problem.empty()) {
                err << "error: " << problem << '\n';
                return 1;
            }
            out << "screenshot: " << *options.screenshotFile << " (" << app->DrawableSize().x << "x"
                << app->DrawableSize().y << ", " << frames << " frames, " << NameOf(quality) << " quality, "
                << app->RendererName() << ")\n";
            shot = true;
            if (options.screenshotAt) running = false;
        }
        // A --screenshot-at moment the game never reaches (a dialog nobody closes) ends the run.
        if (options.screenshotAt && world.GetTime().RealTime() >= *options.screenshotAt + options.maxSeconds) {
            err << "error: the game never reached " << *options.screenshotAt << " s of game time\n";
            return 1;
        }
        app->Present();
        // A held game looks for focus about 20 times a second instead of spinning. Fixed-length
        // frames otherwise run as fast as they can, since their length does not depend on the wall
        // clock.
        if (app->Held())
            std::this_thread::sleep_for(std::chrono::duration<double>(kHeldPollSeconds));
        else if (!fixedFrames)
            Pace(*app, start, TargetFrameRate(world));
    }
    // A tap script with steps left over fails the run even if the loop ended normally, and no race
    // report is printed then.
    if (const std::string problem = taps.Unfinished(); !problem.empty()) {
        err << "error: " << problem << '\n';
        return 1;
    }
    if (options.race) {
        const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
        return race->Report(world, frames, wallSeconds, out);
    }
    return 0;
}

}  // namespace gf
