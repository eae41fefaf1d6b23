#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace gf {

/// Where a pointer is in its life during the current frame.
enum class PointerPhase : std::uint8_t {
    Began,       ///< went down this frame
    Moved,       ///< moved this frame
    Stationary,  ///< held without moving this frame
    Ended,       ///< lifted this frame; the pointer is gone next frame
};

/// A finger on the screen, or the mouse reported as a touch (pointer 0 in the window build).
struct Pointer {
    int id = -1;
    /// Screen pixels, origin at the bottom-left corner of the window, x right, y up.
    glm::vec2 position{0.0f};
    PointerPhase phase = PointerPhase::Ended;
};

}  // namespace gf
