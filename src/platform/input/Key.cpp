/*
 * Converts keys to names and back through one table indexed by enumerator value: KeyName indexes
 * it directly, KeyFromName searches it and casts the matching index back to a Key.
 */
#include "platform/input/Key.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace gf {
namespace {

// Entries must follow the order of Key, since position is the only link: Digit0 has value 27, so
// "0" sits at index 27.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",       "A",        "B",         "C",   "D",    "E",     "F",      "G",        "H",
    "I",          "J",        "K",         "L",   "M",    "N",     "O",      "P",        "Q",
    "R",          "S",        "T",         "U",   "V",    "W",     "X",      "Y",        "Z",
    "0",          "1",        "2",         "3",   "4",    "5",     "6",      "7",        "8",
    "9",          "Left",     "Right",     "Up",  "Down", "Space", "Escape", "Return",   "LeftShift",
    "RightShift", "LeftCtrl", "RightCtrl", "F1",  "F2",   "F3",    "F4",     "F5",       "F6",
    "F7",         "F8",       "F9",        "F10", "F11",  "F12",   "PageUp", "PageDown",
};
// Missing initialisers would leave null pointers at the end, so checking the last entry catches a
// short table, though not a wrong order.
static_assert(kNames.back() != nullptr, "every key needs a name");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths must match too, so "F1" does not match "F10".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

const char* KeyName(Key key) {
    const std::size_t index = KeyIndex(key);
    return index < kKeyCount ? kNames[index] : kNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Index 0 is included, so "none" yields Key::None rather than nullopt.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (SameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace gf
