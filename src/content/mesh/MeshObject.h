#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/render/Material.h"

namespace gf {

class MeshBuilder;
class SceneObject;
class World;

/// A plain material: vertex colours carry the colour, these values the surface.
MaterialPtr PlainMaterial(std::string name, float roughness, float metallic = 0.0f,
                          const glm::vec3& emissive = glm::vec3(0.0f));

/// An object under `parent` drawing the builder's mesh (the builder is left empty).
SceneObject& AddMeshObject(World& world, SceneObject& parent, std::string name, MeshBuilder& mesh,
                           const MaterialPtr& material);

}  // namespace gf
