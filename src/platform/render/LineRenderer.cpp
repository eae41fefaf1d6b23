/*
 * Keeps a line's points in the world's storage and turns them into world-space copies on request.
 */
#include "platform/render/LineRenderer.h"

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gf {

// Replaces the whole list, so points set before this call are dropped.
void LineRenderer::OnAttached() { positions = PointList(PointList::allocator_type(GetWorld().Storage())); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= kMaxPositions) return;
    const auto at = static_cast<std::size_t>(index);
    // Setting index 4 on an empty list makes five points, the first four at the origin.
    if (at >= positions.size()) positions.resize(at + 1, glm::vec3(0.0f));
    positions[at] = position;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return {positions.begin(), positions.end()};
    std::vector<glm::vec3> world;
    world.reserve(positions.size());
    for (const glm::vec3& local : positions) world.push_back(GetTransform().TransformPoint(local));
    return world;
}

}  // namespace gf
