#pragma once

#include <iosfwd>

namespace gf {

struct CommandLine;

/// The exit code of a window build that could not open its window.
inline constexpr int kNoWindowExitCode = 3;

/// Whether this run should open a window: never with --headless; always with --window;
/// otherwise when a display is reachable (DISPLAY or WAYLAND_DISPLAY set), or when
/// SDL_VIDEODRIVER=offscreen and a screenshot is wanted.
bool WindowWanted(const CommandLine& options);

/// Runs the game in a window until it is closed, the game quits, or the --frames /
/// --seconds limit is reached. The window opens on the main menu; with --race on the race (the
/// gameplay scene with the options' mode, level and car, its briefing waiting for the player),
/// whose report is printed when the window closes; with --scene N on that scene. With
/// --autopilot every race's briefing is closed for the player and the car drives itself,
/// --weapon W taps weapon button W once a race starts, and --tap presses buttons by name.
/// --screenshot saves the frame after --frames N (default 1), or with --screenshot-at S the
/// first frame at S seconds of game time, as a PNG, and ends the run. Frames take their real
/// length (vsync, at most the app's target frame rate, 60 by default), except with
/// --screenshot, where each frame is --frame-time long so the picture repeats. When no window
/// can be opened (no usable display, no OpenGL 3.3) it says why in one line and returns
/// kNoWindowExitCode, which ./play answers with the headless demo race. Returns the exit code.
int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace gf
