#pragma once

#include <glm/glm.hpp>

namespace gf {

/// An axis-aligned rectangle from its lower-left corner `min` to its upper-right corner `max`.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    /// Edges included.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
    Rect Scaled(float factor) const { return {min * factor, max * factor}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gf
