#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/Key.h"

namespace gf {

enum class InputEventKind : std::uint8_t {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerMove,
    PointerUp,
    ButtonDown,
    ButtonUp,
    Tilt,
    BackDown,
    BackUp,
    AxisSet,
};

/// Which fields of an InputEvent carry meaning for a kind (the rest keep their defaults), so a
/// recorder writes only those and a reader knows which to expect.
struct InputEventFields {
    bool key = false;      ///< KeyDown, KeyUp
    bool pointer = false;  ///< PointerDown, PointerMove, PointerUp: pointerId and position
    bool name = false;     ///< ButtonDown, ButtonUp, AxisSet
    bool value = false;    ///< AxisSet
    bool tilt = false;     ///< Tilt
};

/// One change reported by a host (window build, headless runner, recorded-input playback,
/// tests). Hosts queue events with Input::Queue; the input service applies them at the start
/// of the next frame, in queue order. Build them with the factory functions below.
struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    Key key = Key::None;
    /// Finger or mouse id; the window build reports the mouse as pointer 0.
    int pointerId = 0;
    /// Screen pixels, origin at the bottom-left corner of the window, x right, y up.
    glm::vec2 position{0.0f};
    /// The button name for ButtonDown/ButtonUp ("Fire", "Boost"), the axis name for AxisSet.
    std::string name;
    /// The axis value for AxisSet, in [-1, 1] (clamped when applied).
    float value = 0.0f;
    /// Accelerometer reading for Tilt, in units of gravity; a device lying face up reads (0, 0, -1).
    glm::vec3 tilt{0.0f};

    static InputEvent KeyDown(Key key);
    static InputEvent KeyUp(Key key);
    static InputEvent PointerDown(int pointerId, glm::vec2 position);
    static InputEvent PointerMove(int pointerId, glm::vec2 position);
    static InputEvent PointerUp(int pointerId, glm::vec2 position);
    static InputEvent ButtonDown(std::string name);
    static InputEvent ButtonUp(std::string name);
    static InputEvent Tilt(glm::vec3 tilt);
    static InputEvent BackDown();
    static InputEvent BackUp();
    static InputEvent AxisSet(std::string name, float value);

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

/// The kind's stable name, equal to its enumerator ("KeyDown", "PointerMove", "AxisSet").
/// Out-of-range values read "Unknown".
const char* InputEventKindName(InputEventKind kind);
/// The kind with exactly this name; nothing for an unknown name.
std::optional<InputEventKind> InputEventKindFromName(std::string_view name);
InputEventFields FieldsOf(InputEventKind kind);

}  // namespace gf
