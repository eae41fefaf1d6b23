#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LineFileWriter.h"
#include "platform/input/InputEvent.h"

namespace gf {

class Input;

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
/// and taps on buttons by name, made as a finger would at that moment (see TapScript):
///     {"t": 4.0, "tap": "Play"}
/// Blank lines and lines starting with "//" are skipped. Lines must be in time order, and a
/// line may be at most kMaxInputLineBytes long (a stream without line ends is refused, not
/// read into memory whole).
inline constexpr std::size_t kMaxInputLineBytes = 64 * 1024;

struct InputRecording {
    std::vector<TimedInputEvent> events;
    std::vector<ScriptedTap> taps;
    /// Empty on success, else "FILE:LINE: what is wrong".
    std::string error;
};

/// Reads a recorded stream; a folder, an unreadable file or a bad line gives `error`.
InputRecording ReadInputRecording(const std::filesystem::path& file);
/// Parses one "tap" line; returns an error text (without file and line) or "".
std::string ParseTapLine(const std::string& line, ScriptedTap& out);
/// The recording in `file`, or an empty one when no file is given.
InputRecording ReadInputRecording(const std::optional<std::filesystem::path>& file);
/// Parses one event line; returns an error text (without file and line) or "".

std::string ParseInputLine(const std::string& line, TimedInputEvent& out);
std::string FormatInputLine(const TimedInputEvent& event);

/// Plays a recording into a world's input, frame by frame.
class InputPlayback {
public:
    explicit InputPlayback(const std::vector<TimedInputEvent>& events) : events_(events) {}
    /// Queues every event not yet played whose time is at most `frameEnd`, the real time at
    /// the end of the frame about to run.
    void QueueDue(Input& input, double frameEnd);

private:
    const std::vector<TimedInputEvent>& events_;
    std::size_t next_ = 0;
};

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
