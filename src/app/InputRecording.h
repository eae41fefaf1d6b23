#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LineFileWriter.h"
#include "platform/input/InputEvent.h"

namespace gf {

/// An input event with the real time (seconds since the run began, counted at the end of the
/// frame that applied it) at which it takes effect.
struct TimedInputEvent {
    double time = 0.0;
    InputEvent event;
};

/// A recorded input stream: JSON lines, one event per line, for example
///     {"t": 1.25, "kind": "KeyDown", "key": "W"}
///     {"t": 2.0, "kind": "PointerDown", "id": 1, "x": 300, "y": 120}
///     {"t": 2.5, "kind": "ButtonDown", "name": "Fire"}
///     {"t": 3.0, "kind": "Tilt", "tilt": [0.2, 0, -1]}
/// Blank lines and lines starting with "//" are skipped. Events must be in time order, and a
/// line may be at most kMaxInputLineBytes long (a stream without line ends is refused, not
/// read into memory whole).
inline constexpr std::size_t kMaxInputLineBytes = 64 * 1024;

struct InputRecording {
    std::vector<TimedInputEvent> events;
    /// Empty on success, else "FILE:LINE: what is wrong".
    std::string error;
};

/// Reads a recorded stream; a folder, an unreadable file or a bad line gives `error`.
InputRecording ReadInputRecording(const std::filesystem::path& file);
/// Parses one line; returns an error text (without file and line) or "".
std::string ParseInputLine(const std::string& line, TimedInputEvent& out);
std::string FormatInputLine(const TimedInputEvent& event);

/// Writes events as they are applied, one line each, flushed per frame.
class InputRecorder {
public:
    /// An error text (empty when the file opened) is in Error().
    explicit InputRecorder(const std::filesystem::path& file);
    /// Empty while every event reached the file; else what went wrong (see LineFileWriter).
    const std::string& Error() const { return out_.Error(); }
    void Write(double time, const std::vector<InputEvent>& events);

private:
    LineFileWriter out_;
};

}  // namespace gf
