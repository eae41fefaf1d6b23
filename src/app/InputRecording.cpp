/*
 * Converts input events and button taps between JSON lines and structs, plays events back by frame
 * and records them. ReadInputRecording pulls size-limited lines from the file, hands each to the
 * tap or the event parser, and drops everything read so far at the first bad line. FieldsOf(kind)
 * decides which JSON fields belong to an event, for reading and writing alike, so a written line
 * has the fields that the parser asks for. Playback relies on the time order that reading
 * enforces.
 */
#include "app/InputRecording.h"

#include <cmath>
#include <fstream>
#include <istream>

#include <nlohmann/json.hpp>

#include "content/JsonFields.h"
#include "platform/input/Input.h"

namespace gf {
namespace {

using nlohmann::json;

// Pointer coordinates and axis values; far beyond any screen or axis, within a float.
constexpr double kMaxEventNumber = 1e6;
// A run lasts at most about 31 years of recorded time.
constexpr double kMaxEventTime = 1e9;

// The type check must come first: get<double>() throws on a string or an object. The limit is
// inclusive on both sides, so with limit 5 both -5 and 5 pass.
bool InRange(const json& value, double limit) {
    return value.is_number() && std::isfinite(value.get<double>()) && std::abs(value.get<double>()) <= limit;
}

// Returns "" on success and an error text otherwise; `out` is written only on success.
std::string ReadNumber(const json& object, const char* field, float& out) {
    const auto it = object.find(field);
    if (it == object.end()) return std::string("missing \"") + field + "\"";
    if (!InRange(*it, kMaxEventNumber)) {
        return std::string("\"") + field + "\" must be a number from -1000000 to 1000000";
    }
    out = static_cast<float>(it->get<double>());
    return "";
}

// Fills only the fields that the event's kind uses, so event.kind must be set before the call. The
// first problem ends the reading and may leave earlier fields filled.
std::string ReadFields(const json& object, InputEvent& event) {
    const InputEventFields fields = FieldsOf(event.kind);
    if (fields.key) {
        const auto it = object.find("key");
        if (it == object.end() || !it->is_string()) return "missing \"key\"";
        const auto key = KeyFromName(it->get<std::string>());
        // A name that maps to Key::None is refused like an unknown one, so a parsed key event
        // holds a real key.
        if (!key || *key == Key::None) return "unknown key \"" + Printable(it->get<std::string>()) + "\"";
        event.key = *key;
    }
    if (fields.pointer) {
        const auto id = object.find("id");
        // 1e9 is below the largest 32-bit int (2147483647), so the cast to int below cannot
        // overflow. A value written as 1.0 is refused, because the JSON library stores it as a
        // float.
        if (id == object.end() || !id->is_number_integer() || !InRange(*id, 1e9)) {
            return "missing whole-number \"id\" (up to 1000000000)";
        }
        event.pointerId = static_cast<int>(id->get<long long>());
        if (auto error = ReadNumber(object, "x", event.position.x); !error.empty()) return error;
        if (auto error = ReadNumber(object, "y", event.position.y); !error.empty()) return error;
    }
    if (fields.name) {
        const auto it = object.find("name");
        if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) return "missing \"name\"";
        event.name = it->get<std::string>();
    }
    if (fields.value) {
        if (auto error = ReadNumber(object, "value", event.value); !error.empty()) return error;
    }
    if (fields.tilt) {
        const auto it = object.find("tilt");
        if (it == object.end() || !it->is_array() || it->size() != 3) return "\"tilt\" must be [x, y, z]";
        for (int i = 0; i < 3; ++i) {
            const json& axis = (*it)[static_cast<std::size_t>(i)];
            if (!InRange(axis, kMaxEventNumber)) return "\"tilt\" must be [x, y, z]";
            event.tilt[i] = static_cast<float>(axis.get<double>());
        }
    }
    return "";
}

/// Reads up to the next line end into `line`. False at the end of the stream, or when the
/// line grows beyond kMaxInputLineBytes (`tooLong` set) before its end is found.
bool ReadBoundedLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Kept as an int until after the comparison, so that end of file stays distinct from every
    // byte value.
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') return true;
        // Tested before the byte is added: a line of exactly 65536 bytes followed by a line end is
        // accepted, and a 65537th byte refuses it.
        if (line.size() == kMaxInputLineBytes) {
            tooLong = true;
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without a line end still counts, while nothing after the final line end is not
    // an extra line.
    return !line.empty();
}

}  // namespace

std::string ParseTapLine(const std::string& line, ScriptedTap& out) {
    // With exceptions off, bad JSON yields a discarded value, which is not an object, so the next
    // check catches it too.
    const json object = json::parse(line, nullptr, false);
    if (!object.is_object()) return "not a JSON object";
    const auto t = object.find("t");
    if (t == object.end() || !InRange(*t, kMaxEventTime) || t->get<double>() < 0.0) {
        return "missing time \"t\" (seconds, 0 to 1000000000)";
    }
    const auto name = object.find("tap");
    if (name == object.end() || !name->is_string() || name->get<std::string>().empty()) {
        return "\"tap\" must name a button";
    }
    out = {name->get<std::string>(), t->get<double>()};
    return "";
}

std::string ParseInputLine(const std::string& line, TimedInputEvent& out) {
    json object = json::parse(line, nullptr, false);
    if (object.is_discarded()) return "not valid JSON";
    if (!object.is_object()) return "each line must be one JSON object";
    const auto t = object.find("t");
    if (t == object.end() || !InRange(*t, kMaxEventTime) || t->get<double>() < 0.0) {
        return "missing time \"t\" (seconds, 0 to 1000000000)";
    }
    const auto kindField = object.find("kind");
    if (kindField == object.end() || !kindField->is_string()) return "missing \"kind\"";
    const auto kind = InputEventKindFromName(kindField->get<std::string>());
    if (!kind) return "unknown kind \"" + Printable(kindField->get<std::string>()) + "\"";
    // Starts from a fresh event, so fields that this kind does not use keep their defaults. If
    // ReadFields then fails, `out` is partly filled and must not be used.
    out = TimedInputEvent{t->get<double>(), InputEvent{}};
    out.event.kind = *kind;
    return ReadFields(object, out.event);
}

std::string FormatInputLine(const TimedInputEvent& timed) {
    const InputEvent& event = timed.event;
    json object = {{"t", timed.time}, {"kind", InputEventKindName(event.kind)}};
    const InputEventFields fields = FieldsOf(event.kind);
    if (fields.key) object["key"] = KeyName(event.key);
    if (fields.pointer) {
        object["id"] = event.pointerId;
        object["x"] = event.position.x;
        object["y"] = event.position.y;
    }
    if (fields.name) object["name"] = event.name;
    if (fields.value) object["value"] = event.value;
    if (fields.tilt) object["tilt"] = {event.tilt.x, event.tilt.y, event.tilt.z};
    // Indent -1 keeps the object on one line, as the format needs. The replace handler substitutes
    // invalid UTF-8 in a name, where the default handler would throw.
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

InputRecording ReadInputRecording(const std::filesystem::path& file) {
    InputRecording recording;
    std::error_code ignored;
    // Opening a folder for reading succeeds on some systems and would then look like an empty
    // recording, so folders are refused first. If the check itself fails, the open below reports
    // the problem.
    if (std::filesystem::is_directory(file, ignored)) {
        recording.error = file.string() + ": is a folder, not a recorded input file";
        return recording;
    }
    std::ifstream in(file);
    if (!in) {
        recording.error = file.string() + ": cannot be opened";
        return recording;
    }
    std::string line;
    bool tooLong = false;
    int number = 1;
    double last = 0.0;
    // The count also advances on skipped lines, so errors give the line's true place in the file.
    // When a line is too long the loop stops before the increment, leaving `number` at that line.
    for (; ReadBoundedLine(in, line, tooLong); ++number) {
        // Including \r makes a blank line with Windows line ends count as blank. Indented "//"
        // lines are skipped as well.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
        const bool isTap = line.find("\"tap\"") != std::string::npos;
        TimedInputEvent event;
        ScriptedTap tap;
        std::string error = isTap ? ParseTapLine(line, tap) : ParseInputLine(line, event);
        const double time = isTap ? tap.at.value_or(0.0) : event.time;
        // Events and taps share one clock although they land in separate lists: an event at 2.0
        // followed by a tap at 1.5 is an error. Equal times are allowed.
        if (error.empty() && time < last) error = "lines must be in time order";
        if (!error.empty()) {
            recording.error = file.string() + ":" + std::to_string(number) + ": " + error;
            recording.events.clear();
            recording.taps.clear();
            return recording;
        }
        last = time;
        if (isTap)
            recording.taps.push_back(std::move(tap));
        else
            recording.events.push_back(std::move(event));
    }
    if (tooLong) {
        recording.error = file.string() + ":" + std::to_string(number) + ": line longer than " +
                          std::to_string(kMaxInputLineBytes) + " bytes";
        recording.events.clear();
        recording.taps.clear();
    }
    return recording;
}

InputRecording ReadInputRecording(const std::optional<std::filesystem::path>& file) {
    return file ? ReadInputRecording(*file) : InputRecording{};
}

void InputPlayback::QueueDue(Input& input, double frameEnd) {
    // Times written with a few decimals still land in the frame they were recorded in.
    constexpr double kRoundingSlack = 1e-9;
    // Stops at the first event that is not due, which is right only for events in time order. An
    // event at 0.05 is still queued when rounding puts the frame's end at 0.0499999999999. next_
    // only moves forward, so no event is queued twice.
    for (; next_ < events_.size() && events_[next_].time <= frameEnd + kRoundingSlack; ++next_) {
        input.Queue(events_[next_].event);
    }
}

InputRecorder::InputRecorder(const std::filesystem::path& file) : out_(file) {}

void InputRecorder::Write(double time, const std::vector<InputEvent>& events) {
    if (events.empty()) return;
    // Every event of a frame gets the same time, which reading accepts because equal times count
    // as ordered.
    for (const InputEvent& event : events) out_.WriteLine(FormatInputLine({time, event}));
    out_.Flush();
}

}  // namespace gf
