#pragma once

#include <array>
#include <string>

#include "platform/input/Key.h"

namespace gf {

/// An axis in [-1, 1] driven by two pairs of keys, with the ramp of a classic game input axis:
/// while keys ask for ±1 the value moves toward it at `sensitivity` per second, with no key (or
/// both directions at once) it falls back to 0 at `gravity` per second, and when the request
/// reverses direction the value first snaps to 0.
class KeyAxis {
public:
    KeyAxis(std::string name, std::array<Key, 2> negative, std::array<Key, 2> positive);

    const std::string& Name() const { return name_; }
    float Value() const { return value_; }

    /// Advances the ramp by `seconds` for the keys held now.
    void Update(const KeySet& held, float seconds);

    float gravity = 3.0f;
    float sensitivity = 3.0f;
    bool snap = true;

private:
    float Target(const KeySet& held) const;

    std::string name_;
    std::array<Key, 2> negative_;
    std::array<Key, 2> positive_;
    float value_ = 0.0f;
};

}  // namespace gf
