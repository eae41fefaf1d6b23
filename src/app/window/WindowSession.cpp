/*
 * Plays one windowed run as an object that its caller advances, so no loop or sleep is needed
 * here. Start() does all the setup that can fail and hands back a session only when the first
 * scene is loaded. Each Step() either runs and presents one frame through RunFrame() or, when the
 * run is over, returns the code from Finish(). The counters, clocks and running_ flag carry the
 * run's state from one call to the next, and pacing is left to the caller.
 */
#include "app/window/WindowSession.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "app/RenderQualitySetting.h"
#include "app/window/OpenAlBackend.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "app/window/WindowRunner.h"
#include "content/GameScenes.h"
#include "content/ads/AdsObject.h"
#include "core/GameplayOptions.h"
#include "platform/input/Input.h"

namespace gf {
namespace {

constexpr double kLongestFrame = 0.1;  // a stall is not replayed as game time

/// Whether this frame is the one --screenshot saves: the first at --screenshot-at game
/// seconds, else the last of --frames.
bool ShotDue(const CommandLine& options, const World& world, long long frames, long long frameLimit) {
    // The margin covers rounding in a summed clock: eight steps of 0.1 add up to
    // 0.7999999999999999, which should still count as 0.8 s.
    if (options.screenshotAt) return world.GetTime().GameTime() + 1e-9 >= *options.screenshotAt;
    return frames == frameLimit;
}

}  // namespace

// The options are copied, but both streams are kept by reference and must outlive the session.
// Members are initialised in the order the class declares them, so recording_ is filled before
// playback_ and taps_ read from it; the parameter has been moved from by then. run_ is declared
// ahead of app_, so the context is destroyed after the app that uses it.
WindowSession::WindowSession(const CommandLine& options, InputRecording recording, std::ostream& out,
                             std::ostream& err)
    : options_(options),
      out_(out),
      err_(err),
      recording_(std::move(recording)),
      playback_(recording_.events),
      run_(options_, err),
      taps_(options_.taps, recording_.taps) {}

// Defined here, where WindowApp is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> WindowSession::Start(const CommandLine& options, std::ostream& out,
                                                    std::ostream& err, int& exitCode) {
    // The code for a refused option, recording or scene. Later failures overwrite it
    // (kNoWindowExitCode for the window, 1 for the trace), and only the last step before returning
    // sets 0.
    exitCode = 2;
    std::optional<InputRecording> prepared = PrepareRun(options, err);
    if (!prepared) return nullptr;
    std::unique_ptr<WindowSession> session(new WindowSession(options, std::move(*prepared), out, err));
    WindowSettings windowSettings;
    windowSettings.width = options.width;
    windowSettings.height = options.height;
    windowSettings.fullscreen = options.fullscreen;
    std::string error;
    session->quality_ = RunRenderQuality(options, session->run_.Context().Settings(), err);
    session->app_ = WindowApp::Open(
        windowSettings, [&err] { return OpenAlBackend::OpenDefault(err); }, error, &session->run_.Context(),
        session->quality_);
    if (!session->app_) {
        err << "error: " << error << " (run with --headless to race without a window)\n";
        exitCode = kNoWindowExitCode;
        return nullptr;
    }
    World& world = session->app_->GetWorld();
    RegisterGameScenes(world);
    if (!options.noAds) InstallAds(world);
    // A window opens on the main menu, or on the race with --race (mode, level and car from
    // the options), or on the scene --scene names. With --autopilot or --weapon a stand-in acts
    // for the player in every race; the player closes the briefing otherwise.
    if (options.race) session->race_.emplace(session->options_);
    const int scene = session->race_ ? session->race_->StartScene() : options.scene.value_or(kFirstScene);
    if (!world.HasScene(scene)) {
        err << "error: there is no scene " << scene << '\n';
        return nullptr;
    }
    if (options.traceFile) {
        session->trace_.emplace(*options.traceFile, options.traceEvery);
        // A trace that cannot be opened ends the run here, before a scene is loaded.
        if (!session->trace_->Error().empty()) {
            err << "error: " << session->trace_->Error() << '\n';
            exitCode = 1;
            return nullptr;
        }
    }
    RunContext& context = session->run_.Context();
    // Must precede LoadSceneNow(), as gameplay scenes take the flag when they are built.
    GameplayOptions::Of(context).autopilot = options.autopilot;
    if (options.autopilot || options.weapon) session->standIn_.emplace(options.autopilot, options.autopilot, options.weapon);
    if (session->race_) session->race_->Prepare(context);
    world.LoadSceneNow(scene);

    // -1 means no limit. With --screenshot alone the limit is 1; with --screenshot-at the game's
    // clock ends the run, so --frames is not used.
    session->frameLimit_ = options.screenshotAt ? -1 : options.frames.value_or(session->FixedFrames() ? 1 : -1);
    // Taken after loading, so the time spent on the first scene counts neither as the first
    // frame's length nor in the race report.
    session->wallStart_ = session->last_ = Clock::now();
    exitCode = 0;
    return session;
}

void WindowSession::SetAutopilot(bool on) { GameplayOptions::Of(run_.Context()).autopilot = on; }

std::optional<int> WindowSession::Step() {
    // The end is noticed one call late: with a limit of 1, the first Step() draws, presents and
    // returns empty, and the second returns the exit code. The last frame is thus shown before the
    // run closes. Callers should stop at the first code, since another call could run Finish() and
    // its race report again.
    if (!running_ || (frameLimit_ >= 0 && frames_ >= frameLimit_)) return Finish();
    if (const std::optional<int> failed = RunFrame()) return failed;
    app_->Present();
    return std::nullopt;
}

std::optional<int> WindowSession::RunFrame() {
    World& world = app_->GetWorld();
    const Clock::time_point start = Clock::now();
    // A stall of 2 s counts as 0.1 s, and the rest is dropped because last_ moves to the true
    // start.
    const double elapsed = std::min(std::chrono::duration<double>(start - last_).count(), kLongestFrame);
    last_ = start;
    const double frameLength = FixedFrames() ? options_.frameTime : elapsed;
    // Recorded input and taps are queued up to the frame's end, so they must be handed over before
    // Frame() advances the world.
    const double frameEnd = world.GetTime().RealTime() + frameLength;
    if (Input* input = world.GetService<Input>()) playback_.QueueDue(*input, frameEnd);
    if (const std::string problem = taps_.BeforeFrame(world, frameEnd); !problem.empty()) {
        err_ << "error: " << problem << '\n';
        return 1;
    }
    if (standIn_) standIn_->BeforeFrame(world);
    if (race_) race_->Track(world);
    running_ = app_->Frame(frameLength);
    ++frames_;
    if (trace_) {
        // Runs after the frame, so a trace entry shows the state the frame produced.
        trace_->MaybeWrite(world);
        if (!trace_->Error().empty()) {
            err_ << "error: " << trace_->Error() << '\n';
            return 1;
        }
    }
    if (options_.seconds && world.GetTime().RealTime() >= *options_.seconds) running_ = false;
    // Step() presents only after this method returns, so the capture still finds the drawn frame
    // in the back buffer.
    if (FixedFrames() && !shot_ && ShotDue(options_, world, frames_, frameLimit_)) {
        const std::string problem = WritePng(*options_.screenshotFile, app_->DrawableSize(), app_->Capture());
        if (!problem.empty()) {
            err_ << "error: " << problem << '\n';
            return 1;
        }
        out_ << "screenshot: " << *options_.screenshotFile << " (" << app_->DrawableSize().x << "x"
             << app_->DrawableSize().y << ", " << frames_ << " frames, " << NameOf(quality_) << " quality, "
             << app_->RendererName() << ")\n";
        shot_ = true;
        if (options_.screenshotAt) running_ = false;
    }
    // A --screenshot-at moment the game never reaches (a dialog nobody closes) ends the run.
    if (options_.screenshotAt && world.GetTime().RealTime() >= *options_.screenshotAt + options_.maxSeconds) {
        err_ << "error: the game never reached " << *options_.screenshotAt << " s of game time\n";
        return 1;
    }
    return std::nullopt;
}

int WindowSession::Finish() {
    // Steps left over in the tap script turn a normal end into a failure and suppress the race
    // report.
    if (const std::string problem = taps_.Unfinished(); !problem.empty()) {
        err_ << "error: " << problem << '\n';
        return 1;
    }
    if (options_.race) {
        const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart_).count();
        // race_ is filled exactly when options_.race is set, and its report supplies the exit
        // code.
        return race_->Report(app_->GetWorld(), frames_, wallSeconds, out_);
    }
    return 0;
}

}  // namespace gf
