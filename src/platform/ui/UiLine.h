#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace gf {

class Image;
class SceneObject;
class World;

/// A straight line from `from` to `to` drawn as a turned plain image under `parent`: points in
/// the parent's canvas units from its lower-left corner, `thickness` in canvas units. It lets
/// pointers through. Outlines and charts are drawn from these.
Image& AddUiLine(World& world, SceneObject& parent, std::string name, glm::vec2 from, glm::vec2 to, float thickness,
                 const glm::vec4& color);

}  // namespace gf
