#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/InputRecording.h"
#include "app/PlayerStandIn.h"
#include "app/RaceDriver.h"
#include "app/RunScope.h"
#include "app/TapScript.h"
#include "app/TraceWriter.h"

namespace gf {

class WindowApp;

/// One run of the game in a window, a frame per Step(), so the desktop loop and the browser's
/// animation callback drive the same run (see RunWindowed for what the options do).
class WindowSession {
public:
    /// Opens the window and the first scene; nullptr, after saying why on `err`, with
    /// `exitCode` set when the run cannot start.
    static std::unique_ptr<WindowSession> Start(const CommandLine& options, std::ostream& out, std::ostream& err,
                                                int& exitCode);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Runs and draws one frame (its real length, or --frame-time with --screenshot) and
    /// presents it. Empty while the run goes on; its exit code once it has ended.
    std::optional<int> Step();
    WindowApp& App() { return *app_; }
    /// Whether the gameplay scenes built from now on drive the player's car themselves.
    void SetAutopilot(bool on);
    /// Whether frames have a fixed length (--screenshot), so nobody paces them.
    bool FixedFrames() const { return options_.screenshotFile.has_value(); }

private:
    using Clock = std::chrono::steady_clock;

    WindowSession(const CommandLine& options, InputRecording recording, std::ostream& out, std::ostream& err);
    std::optional<int> RunFrame();
    int Finish();

    const CommandLine options_;
    std::ostream& out_;
    std::ostream& err_;
    const InputRecording recording_;
    InputPlayback playback_;
    RunScope run_;
    std::unique_ptr<WindowApp> app_;
    std::optional<RaceDriver> race_;
    std::optional<PlayerStandIn> standIn_;
    TapScript taps_;
    std::optional<TraceWriter> trace_;
    RenderQuality quality_{};
    long long frameLimit_ = -1;
    long long frames_ = 0;
    bool running_ = true;
    bool shot_ = false;
    Clock::time_point wallStart_;
    Clock::time_point last_;
};

}  // namespace gf
