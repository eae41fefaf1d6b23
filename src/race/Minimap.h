#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class SceneObject;

/// Keeps the minimap's dots over their cars: every frame each dot's anchor moves to its car's
/// ground position (x, z) seen from above, in the frame the track outline was drawn in. A dot
/// hides while its car is inactive or gone (the three player cars not raced).
class Minimap final : public Component {
public:
    struct Marker {
        Ref<SceneObject> car;
        Ref<SceneObject> dot;
    };

    glm::vec2 origin{0.0f};  ///< world (x, z) at the map's lower-left corner
    float span = 1.0f;       ///< metres across the map's side
    std::vector<Marker> markers;

    /// Where a world position lies on the map, as fractions of its sides (x right, z up),
    /// kept on the map.
    glm::vec2 MapPoint(const glm::vec3& world) const;

    void OnUpdate() override;
};

}  // namespace gf
