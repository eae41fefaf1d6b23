#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace gf {

/// One active widget as the trace, tests and the headless autopilot see it.
struct WidgetInfo {
    std::string path;           ///< object path from its root, "Canvas/Dashboard/Speed"
    std::string kind;           ///< "Text", "Image", "Button" or "Slider"
    std::string text;           ///< Text: the string shown
    bool interactable = false;  ///< Button: takes pointers
    float value = 0.0f;         ///< Slider: the current value
    Rect screenRect;            ///< screen pixels
};

/// Base of the UI widgets: components on scene objects under a Canvas, laid out by the UiRect
/// of their object (see UiLayout). Widgets on inactive objects, and disabled widgets, are
/// neither drawn nor hit by pointers.
class Widget : public Component {
public:
    /// "Text", "Image", "Button" or "Slider".
    virtual const char* Kind() const = 0;
    bool CatchesPointers() const { return catchesPointers; }
    /// Fills the kind-specific fields of a trace entry.
    virtual void Describe(WidgetInfo& /*info*/) const {}

    /// True when a pointer over this widget stops here instead of reaching widgets drawn below
    /// it; the pointer then goes to the nearest Button on this object or above it. Each kind
    /// starts with its own default: panels, button faces and buttons stop pointers, labels and
    /// bars let them through.
    bool catchesPointers;

protected:
    explicit Widget(bool catches) : catchesPointers(catches) {}
};

}  // namespace gf
