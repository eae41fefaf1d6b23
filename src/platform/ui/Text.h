#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Widget.h"

namespace gf {

enum class TextAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A line or block of text drawn inside its rectangle.
class Text : public Widget {
public:
    Text() : Widget(false) {}
    const char* Kind() const override { return "Text"; }
    void Describe(WidgetInfo& info) const override { info.text = text; }

    std::string text;
    /// RGBA, each 0..1.
    glm::vec4 color{1.0f};
    /// Glyph height in canvas units.
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace gf
