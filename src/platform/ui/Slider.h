#pragma once

#include "platform/ui/UiEvent.h"
#include "platform/ui/Widget.h"

namespace gf {

/// A bar showing a value between a minimum and a maximum (health, loading progress). Its
/// value is set by code; pointers pass through it unless catchesPointers is set.
class Slider : public Widget {
public:
    Slider() : Widget(false) {}
    const char* Kind() const override { return "Slider"; }
    void Describe(WidgetInfo& info) const override { info.value = value_; }

    float Value() const { return value_; }
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    /// Where the value sits between minimum and maximum, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    /// Clamps to the range and calls onValueChanged when the value changed. Non-finite
    /// values are ignored.
    void SetValue(float value);
    /// Sets the range (swapping reversed bounds) and re-clamps the value.
    void SetRange(float min, float max);

    UiEvent<float> onValueChanged;

private:
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace gf
