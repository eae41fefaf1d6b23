#include "app/window/BrowserRunner.h"

#include <emscripten.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "app/window/WindowApp.h"
#include "platform/ui/ButtonTap.h"
#include "app/window/WindowSession.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace gf {
namespace {

// The page script keeps Module.gridfire.tilt (an accelerometer-like reading in units of
// gravity, from deviceorientation) and Module.gridfire.safeArea (insets in device pixels).
// Reading `which` (0-2 tilt x, y, z; 3-6 safe area left, bottom, right, top): NaN while unknown.
EM_JS(double, PageNumber, (int which), {
    const page = Module.gridfire || {};
    const values = [].concat(page.tilt || [ NaN, NaN, NaN ], page.safeArea || []);
    const value = values[which];
    return typeof value === 'number' && isFinite(value) ? value : NaN;
});

EM_JS(void, TellPageSession, (void* session), {
    if (Module.gridfire) Module.gridfire.session = session;
});

EM_JS(void, TellPageExit, (int code), {
    if (Module.gridfire && Module.gridfire.onExit) Module.gridfire.onExit(code);
});

void PassPageState(Input& input) {
    const double tiltX = PageNumber(0);
    if (!std::isnan(tiltX)) input.Queue(InputEvent::Tilt({tiltX, PageNumber(1), PageNumber(2)}));
    const double left = PageNumber(3);
    if (!std::isnan(left)) input.SetSafeAreaInsets({left, PageNumber(4), PageNumber(5), PageNumber(6)});
}

void RunFrame(void* arg) {
    auto* session = static_cast<WindowSession*>(arg);
    if (Input* input = session->App().GetWorld().GetService<Input>()) PassPageState(*input);
    const std::optional<int> done = session->Step();
    if (!done) return;
    emscripten_cancel_main_loop();
    TellPageSession(nullptr);
    delete session;
    TellPageExit(*done);
}

}  // namespace

/// Where a finger would tap the visible button `name` (as --tap names it): `axis` 0 gives the
/// fraction of the canvas width from its left edge, 1 of its height from the top; -1 when the
/// button cannot be tapped now. For the page script (Module.gridfire.buttonAt) and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE double gf_browser_button_point(void* session, const char* name, int axis) {
    WindowApp& app = static_cast<WindowSession*>(session)->App();
    const TapTarget target = FindTapTarget(app.GetWorld(), name ? name : "");
    const glm::vec2 size = app.DrawableSize();
    if (!target.point || size.x <= 0 || size.y <= 0) return -1.0;
    return axis == 0 ? target.point->x / size.x : 1.0 - target.point->y / size.y;
}

/// Has the next races drive themselves (as --autopilot does), for a demo or a test's long run.
extern "C" EMSCRIPTEN_KEEPALIVE void gf_browser_set_autopilot(void* session, int on) {
    static_cast<WindowSession*>(session)->SetAutopilot(on != 0);
}

int RunInBrowser(const CommandLine& options, std::ostream& out, std::ostream& err) {
    int exitCode = 0;
    std::unique_ptr<WindowSession> session = WindowSession::Start(options, out, err, exitCode);
    if (!session) return exitCode;
    // The browser owns the session from here: frames run from its animation callback, and the
    // last one deletes it.
    WindowSession* running = session.release();
    TellPageSession(running);
    emscripten_set_main_loop_arg(RunFrame, running, 0, false);
    return 0;
}

}  // namespace gf
