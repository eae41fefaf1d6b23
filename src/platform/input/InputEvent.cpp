/*
 * Builds input events and describes their kinds: the name of each, the way back from a name, and
 * which fields a kind uses. The factories share helpers that start from a default event and fill
 * in only what the kind needs. Both name lookups go through one table indexed by the kind's
 * numeric value, so a new kind needs an entry there as well as a case in FieldsOf.
 */
#include "platform/input/InputEvent.h"

#include <array>
#include <utility>

namespace gf {
namespace {

// Must follow the order of the enum: swapping two entries still passes the size check below but
// gives both kinds the wrong name.
constexpr std::array kKindNames = {
    "KeyDown",  "KeyUp", "PointerDown", "PointerMove", "PointerUp", "ButtonDown",
    "ButtonUp", "Tilt",  "BackDown",    "BackUp",      "AxisSet",
};
// Counts on AxisSet being the last kind. One inserted before it stops the build until its name is
// added.
static_assert(kKindNames.size() == static_cast<std::size_t>(InputEventKind::AxisSet) + 1);

InputEvent OfKind(InputEventKind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

InputEvent KeyEvent(InputEventKind kind, Key key) {
    InputEvent event = OfKind(kind);
    event.key = key;
    return event;
}

InputEvent PointerEvent(InputEventKind kind, int pointerId, glm::vec2 position) {
    InputEvent event = OfKind(kind);
    event.pointerId = pointerId;
    event.position = position;
    return event;
}

InputEvent NamedEvent(InputEventKind kind, std::string name) {
    InputEvent event = OfKind(kind);
    event.name = std::move(name);
    return event;
}

}  // namespace

InputEvent InputEvent::KeyDown(Key key) { return KeyEvent(InputEventKind::KeyDown, key); }
InputEvent InputEvent::KeyUp(Key key) { return KeyEvent(InputEventKind::KeyUp, key); }

InputEvent InputEvent::PointerDown(int pointerId, glm::vec2 position) {
    return PointerEvent(InputEventKind::PointerDown, pointerId, position);
}
InputEvent InputEvent::PointerMove(int pointerId, glm::vec2 position) {
    return PointerEvent(InputEventKind::PointerMove, pointerId, position);
}
InputEvent InputEvent::PointerUp(int pointerId, glm::vec2 position) {
    return PointerEvent(InputEventKind::PointerUp, pointerId, position);
}

InputEvent InputEvent::ButtonDown(std::string name) { return NamedEvent(InputEventKind::ButtonDown, std::move(name)); }
InputEvent InputEvent::ButtonUp(std::string name) { return NamedEvent(InputEventKind::ButtonUp, std::move(name)); }

InputEvent InputEvent::Tilt(glm::vec3 tilt) {
    InputEvent event = OfKind(InputEventKind::Tilt);
    event.tilt = tilt;
    return event;
}

InputEvent InputEvent::BackDown() { return OfKind(InputEventKind::BackDown); }
InputEvent InputEvent::BackUp() { return OfKind(InputEventKind::BackUp); }

InputEvent InputEvent::AxisSet(std::string name, float value) {
    InputEvent event = NamedEvent(InputEventKind::AxisSet, std::move(name));
    event.value = value;
    return event;
}

const char* InputEventKindName(InputEventKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // The bounds check covers a kind cast from an out-of-range number.
    return index < kKindNames.size() ? kKindNames[index] : "Unknown";
}

// The match is exact, including case. "Unknown" is not in the table, so that fallback name does
// not convert back to a kind.
std::optional<InputEventKind> InputEventKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (name == kKindNames[i]) return static_cast<InputEventKind>(i);
    }
    return std::nullopt;
}

InputEventFields FieldsOf(InputEventKind kind) {
    InputEventFields fields;
    switch (kind) {
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: fields.key = true; break;
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp: fields.pointer = true; break;
        case InputEventKind::ButtonDown:
        case InputEventKind::ButtonUp: fields.name = true; break;
        case InputEventKind::AxisSet: fields.name = fields.value = true; break;
        case InputEventKind::Tilt: fields.tilt = true; break;
        case InputEventKind::BackDown:
        // Listed although they carry no fields: without a default case, compilers can warn when a
        // kind is left out of this switch.
        case InputEventKind::BackUp: break;
    }
    return fields;
}

}  // namespace gf
