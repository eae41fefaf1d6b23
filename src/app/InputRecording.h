#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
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
/// and taps on buttons by name, made as a finger would at that moment (see TapScript):
///     {"t": 4.0, "tap": "Play"}
/// Blank lines and lines starting with "//" are skipped. Lines must be in time order.
struct InputRecording {
    std::vector<TimedInputEvent> events;
    std::vector<ScriptedTap> taps;
    /// Empty on success, else "FILE:LINE: what is wrong".
    std::string error;
};

InputRecording ReadInputRecording(const std::filesystem::path& file);
/// Parses one event line; returns an error text (without file and line) or "".
std::string ParseInputLine(const std::string& line, TimedInputEvent& out);
/// Parses one line of either kind into `into`, checking it comes no earlier than `after`
/// seconds; returns an error text or "".
std::string ParseRecordingLine(const std::string& line, double& after, InputRecording& into);
std::string FormatInputLine(const TimedInputEvent& event);

/// Writes events as they are applied, one line each, flushed per frame.
class InputRecorder {
public:
    /// An error text (empty when the file opened) is in Error().
    explicit InputRecorder(const std::filesystem::path& file);
    const std::string& Error() const { return error_; }
    void Write(double time, const std::vector<InputEvent>& events);

private:
    std::ofstream out_;
    std::string error_;
};

}  // namespace gf
