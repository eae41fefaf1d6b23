#pragma once

#include <iosfwd>

namespace gf {

struct CommandLine;

/// Runs the game in the page's canvas (the browser build): the same run as RunWindowed, one
/// frame per animation frame of the browser, so no frame blocks the page. Between frames it
/// passes on what the page script gathered: device tilt and the safe area's insets. Returns at
/// once (the browser then drives the frames) unless the run cannot start, with its exit code.
int RunInBrowser(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace gf
