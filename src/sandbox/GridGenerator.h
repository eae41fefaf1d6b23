#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gf {

struct Template;

/// Fills a box with copies of a template when the scene starts: along x, y and z from this
/// object's position, `m_SpaceBetweenObjects` apart, each copy unrotated and placed beside
/// this object (under its parent) at its world position.
class GridGenerator : public Component {
public:
    /// At most this many copies; a larger grid is cut short with a warning.
    static constexpr int kMaxCopies = 10000;

    std::shared_ptr<const Template> m_TemplateToSpawn;
    /// Copies along x, y and z, compared as real numbers: 2.5 makes 3 (indices 0, 1, 2).
    glm::vec3 m_GridSize{0.0f};
    /// Distance between neighbouring copies, world units.
    float m_SpaceBetweenObjects = 3.0f;

    /// Makes the copies; returns how many.
    int GenerateGrid();

    void OnStart() override { GenerateGrid(); }
};

}  // namespace gf
