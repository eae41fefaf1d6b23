/*
 * Holds a slider's value inside its range and reports changes.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <utility>

#include "platform/math/MathUtil.h"

namespace gf {

float Slider::NormalizedValue() const { return InverseLerp(min_, max_, value_); }

void Slider::SetValue(float value) {
    if (!std::isfinite(value)) return;
    const float clamped = Clamp(value, min_, max_);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (min > max) std::swap(min, max);
    min_ = min;
    max_ = max;
    // Going through SetValue fires onValueChanged only if the value moves: 0.8 under a new range
    // of 0 to 0.5 becomes 0.5.
    SetValue(value_);
}

}  // namespace gf
