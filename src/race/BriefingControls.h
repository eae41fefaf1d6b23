#pragma once

#include <string>

namespace gf {

/// What the race briefing says about driving for a steering choice (0 touch, 1 tilt; other
/// values read as touch): the on-screen controls of that choice, then the keyboard's and the
/// game controller's main controls, one line each (`gridfire --help` lists them all).
std::string BriefingControls(int controlsId);

}  // namespace gf
