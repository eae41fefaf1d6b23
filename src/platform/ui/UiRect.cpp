/*
 * Resolves anchors, size and pivot into a rectangle inside the parent's.
 */
#include "platform/ui/UiRect.h"

namespace gf {

Rect UiRect::Within(const Rect& parent) const {
    const glm::vec2 parentSize = parent.Size();
    const glm::vec2 boxMin = parent.min + anchorMin * parentSize;
    const glm::vec2 boxMax = parent.min + anchorMax * parentSize;
    const glm::vec2 size = boxMax - boxMin + sizeDelta;
    // On one axis with the default values, a parent from 0 to 200 puts this at 100 and the
    // rectangle from 50 to 150.
    const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
    const glm::vec2 min = pivotPoint - size * pivot;
    return {min, min + size};
}

}  // namespace gf
