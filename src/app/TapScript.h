#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace gf {

class World;

/// Run times closer than this are one moment (sums of frame steps, times read from text).
inline constexpr double kTimeEpsilon = 1e-9;

/// Plays scripted taps (--tap and "tap" lines of an input stream) one after another.
///
/// A tap with a time is made at the first frame ending at or after that second of real time,
/// and fails when its button cannot be tapped then. A tap without one is made as soon as its
/// button can be tapped, at least one frame after the tap before it, and fails when that has
/// not happened within kPatienceSeconds (as long as the longest race). Either waits until its button has been on screen
/// for a frame (a screen that has just opened has not started yet). A tap never goes before the taps listed ahead of
/// it.
class TapScript {
public:
    static constexpr double kPatienceSeconds = 900.0;

    /// Command-line taps in their order, with the stream's timed taps merged in by time.
    TapScript(std::vector<ScriptedTap> commandLine, const std::vector<ScriptedTap>& stream);

    /// Called before each frame that ends at `frameEnd` seconds of real time. Returns "" or
    /// why the script cannot go on ("--tap Play at 2.00 s: no visible button ...").
    std::string BeforeFrame(World& world, double frameEnd);
    bool Done() const { return next_ >= taps_.size(); }
    /// "" when every tap was made, else which one the run ended before.
    std::string Unfinished() const;
    const std::vector<ScriptedTap>& Taps() const { return taps_; }

private:
    std::vector<ScriptedTap> taps_;
    std::size_t next_ = 0;
    /// Real time from which the next tap may go (one frame after the last) and at which an
    /// untimed tap began waiting.
    double readyAt_ = 0.0;
    double waitingSince_ = -1.0;
    /// Frame from which the next tap's button has been tappable, -1 while it is not.
    long long tappableSince_ = -1;
};

}  // namespace gf
