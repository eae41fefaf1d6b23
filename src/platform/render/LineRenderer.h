#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/BlockRecycler.h"
#include "platform/render/Renderer.h"

namespace gf {

/// A ribbon through a list of points, facing the camera (aim lines, trails). Width and colour
/// run linearly from the first point to the last.
class LineRenderer : public Renderer {
public:
    using PointList = std::vector<glm::vec3, RecyclingAllocator<glm::vec3>>;
    /// Points in world space, or in the object's space when `useWorldSpace` is false; the list
    /// lives in the world's recycled memory, so a spawned trail reuses a block.
    PointList positions;
    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    static constexpr int kMaxPositions = 10000;

    void OnAttached();

    /// Sets one point; an index past the end grows the list (new points at the origin).
    /// An index below 0 or from kMaxPositions on is ignored.
    void SetPosition(int index, const glm::vec3& position);
    /// The points in world space, as the renderer draws them.
    std::vector<glm::vec3> WorldPositions() const;
};

}  // namespace gf
