#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace gf {

/// Where a widget's rectangle sits inside its parent's, in canvas units.
///
/// The anchors pick a box inside the parent (fractions of its size: (0, 0) is the lower-left
/// corner, (1, 1) the upper-right). The rectangle's size is that box's size plus `sizeDelta`,
/// so with both anchors equal `sizeDelta` is the size. The rectangle's `pivot` (a fraction of
/// its own size) sits at the anchor box's point of the same fractions, moved by
/// `anchoredPosition`. The parent is the nearest ancestor with a UiRect, or the canvas.
/// The object's Transform plays no part in UI layout.
class UiRect : public Component {
public:
    /// This rectangle inside `parent` (both in canvas units).
    Rect Within(const Rect& parent) const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

}  // namespace gf
