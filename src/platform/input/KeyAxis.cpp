/*
 * Turns held keys into a ramped axis value: Target reduces them to -1, 0 or 1, and Update steps
 * value_ toward that by a rate times the elapsed seconds.
 */
#include "platform/input/KeyAxis.h"

#include <utility>

#include "platform/math/MathUtil.h"

namespace gf {

KeyAxis::KeyAxis(std::string name, std::array<Key, 2> negative, std::array<Key, 2> positive)
    : name_(std::move(name)), negative_(negative), positive_(positive) {}

float KeyAxis::Target(const KeySet& held) const {
    auto any = [&](const std::array<Key, 2>& keys) { return held[KeyIndex(keys[0])] || held[KeyIndex(keys[1])]; };
    return (any(positive_) ? 1.0f : 0.0f) - (any(negative_) ? 1.0f : 0.0f);
}

void KeyAxis::Update(const KeySet& held, float seconds) {
    const float target = Target(held);
    if (target == 0.0f) {
        value_ = MoveTowards(value_, 0.0f, gravity * seconds);
        return;
    }
    // With the default rates, a reversal from 0.6 to target -1 over 0.1 s restarts at 0 and ends
    // at -0.3; without snap it would only reach 0.3.
    if (snap && value_ != 0.0f && Sign(value_) != target) value_ = 0.0f;
    value_ = MoveTowards(value_, target, sensitivity * seconds);
}

}  // namespace gf
