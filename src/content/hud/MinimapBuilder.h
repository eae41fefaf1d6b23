#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/base/Handle.h"

namespace gf {

class SceneObject;
class TrackLayout;
class World;

/// A car shown on the minimap, in its colour; the player's dot is larger and drawn on top.
struct MinimapCar {
    Ref<SceneObject> car;
    glm::vec4 color{1.0f};
    bool player = false;
};

/// The minimap under the HUD canvas: a translucent square below the race texts (clear of every
/// control, inside the safe area with the canvas), the track's centreline drawn as an outline
/// with the start line marked, and a dot per car that follows it (race/Minimap).
SceneObject& BuildMinimap(World& world, SceneObject& canvas, const TrackLayout& layout,
                          const std::vector<MinimapCar>& cars);

}  // namespace gf
