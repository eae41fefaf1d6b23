#include "app/window/WindowRunner.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/CommandLine.h"
#include "app/window/WindowApp.h"
#include "app/window/WindowSession.h"
#include "platform/app/AppServices.h"

namespace gf {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 60;
constexpr double kHeldPollSeconds = 0.05;  // how often a held (unfocused) game looks for focus

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

int TargetFrameRate(World& world) {
    const AppServices* services = world.GetService<AppServices>();
    const int rate = services ? services->TargetFrameRate() : 0;
    return rate > 0 ? rate : kDefaultFrameRate;
}

/// Sleeps away what is left of a frame that should last `frameSeconds`, unless vsync
/// already paces presenting at about that rate.
void Pace(const WindowApp& app, Clock::time_point frameStart, int targetRate) {
    const int refresh = app.RefreshRate();
    if (app.Vsync() && refresh > 0 && refresh <= targetRate + 1) return;
    const auto end = frameStart + std::chrono::duration<double>(1.0 / targetRate);
    std::this_thread::sleep_until(end);
}

}  // namespace

bool WindowWanted(const CommandLine& options) {
    if (options.headless) return false;
    if (options.window) return true;
    if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == "offscreen" && options.screenshotFile.has_value();
}

int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err) {
    int exitCode = 0;
    const std::unique_ptr<WindowSession> session = WindowSession::Start(options, out, err, exitCode);
    if (!session) return exitCode;
    for (;;) {
        const Clock::time_point start = Clock::now();
        if (const std::optional<int> done = session->Step()) return *done;
        if (session->App().Held())
            std::this_thread::sleep_for(std::chrono::duration<double>(kHeldPollSeconds));
        else if (!session->FixedFrames())
            Pace(session->App(), start, TargetFrameRate(session->App().GetWorld()));
    }
}

}  // namespace gf
