#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gf {

/// Keyboard keys the game reads. `None` marks "no key" in an input event.
enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Escape,
    Return,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Count
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// One flag per key.
using KeySet = std::bitset<kKeyCount>;

constexpr std::size_t KeyIndex(Key key) { return static_cast<std::size_t>(key); }

/// The key's stable name: "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "Space", "Escape",
/// "Return", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "F1".."F12", "PageUp", "PageDown",
/// "None".
/// Out-of-range values read "None".
const char* KeyName(Key key);

/// The key with this name, compared without regard to case; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace gf
