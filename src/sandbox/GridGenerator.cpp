/*
 * Lays out copies of a template in three nested loops, with z running fastest, and stops early at
 * a fixed cap. It returns the number made, which is 0 without a template.
 */
#include "sandbox/GridGenerator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace gf {

int GridGenerator::GenerateGrid() {
    // The negated comparison also treats a NaN size as empty.
    if (!m_TemplateToSpawn || !(m_GridSize.x > 0.0f)) return 0;
    // A size of 0 or less along y or z leaves every column empty.
    if (!(m_GridSize.y > 0.0f) || !(m_GridSize.z > 0.0f)) return 0;
    const glm::vec3 origin = GetTransform().Position();
    SceneObject* parent = Object().Parent();
    int copies = 0;
    for (int i = 0; static_cast<float>(i) < m_GridSize.x; ++i) {
        for (int j = 0; static_cast<float>(j) < m_GridSize.y; ++j) {
            for (int k = 0; static_cast<float>(k) < m_GridSize.z; ++k) {
                // Checked before a copy is made, so a grid of exactly 10000 finishes without the
                // warning.
                if (copies == kMaxCopies) {
                    LogWarning("GridGenerator on " + Object().Name() + ": the grid is cut short at " +
                               std::to_string(kMaxCopies) + " copies");
                    return copies;
                }
                // At spacing 3, indices (2, 0, 1) give an offset of (6, 0, 3).
                const glm::vec3 offset = glm::vec3(float(i), float(j), float(k)) * m_SpaceBetweenObjects;
                GetWorld().Instantiate(*m_TemplateToSpawn, origin + offset, glm::identity<glm::quat>(), parent);
                ++copies;
            }
        }
    }
    return copies;
}

}  // namespace gf
