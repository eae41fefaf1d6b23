#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace gf {

class World;

/// Scripted taps on buttons by name, as a finger makes them: a pointer goes down and up at the
/// centre of the button's screen rectangle (through the world's Input queue, so the tap takes
/// effect in the next frame, routed by the UiSystem like any other).
///
/// `name` is a button object's name ("Play") or the end of its path ("Pause/Retry"). The tap
/// is made only when such a button is visible, interactable and not covered by another widget
/// that catches pointers; of several, the topmost. Returns "" when the tap was queued, else
/// what stood in the way, naming the buttons that are visible.
std::string TapVisibleButton(World& world, std::string_view name);

/// Where TapVisibleButton would tap `name` now (screen pixels), or why it would not.
struct TapTarget {
    std::optional<glm::vec2> point;
    std::string problem;
};
TapTarget FindTapTarget(const World& world, std::string_view name);

/// The object names of every visible button, in draw order ("Play", "s_off", ...).
std::vector<std::string> VisibleButtonNames(const World& world);

}  // namespace gf
