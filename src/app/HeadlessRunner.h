#pragma once

#include <iosfwd>

namespace gf {

struct CommandLine;

/// Runs the game without a window: frames of a fixed length from a seeded random source, with
/// recorded input and scripted taps played back, recorded, and traced as the options ask,
/// until the limit, the race's end or the game quitting; `--races N` runs N races one after
/// another, printing the resident memory after each to `err`. Returns the process exit code:
/// 2 for a bad input file or scene, 1 when the recording or the trace could not be written or
/// a scripted tap found no button to press.
int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace gf
