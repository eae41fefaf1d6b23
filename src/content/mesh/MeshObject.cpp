/*
 * Makes plain materials and scene objects that draw a built mesh: AddMeshObject takes the mesh out
 * of the builder and gives the new object a filter holding it and a renderer with the material.
 */
#include "content/mesh/MeshObject.h"

#include "content/mesh/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace gf {

MaterialPtr PlainMaterial(std::string name, float roughness, float metallic, const glm::vec3& emissive) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->roughness = roughness;
    material->metallic = metallic;
    material->emissive = emissive;
    return material;
}

SceneObject& AddMeshObject(World& world, SceneObject& parent, std::string name, MeshBuilder& mesh,
                           const MaterialPtr& material) {
    SceneObject& object = world.CreateObject(std::move(name), &parent);
    // Finish empties the builder, so a second object from it needs new shapes first.
    object.AddComponent<MeshFilter>(mesh.Finish());
    object.AddComponent<MeshRenderer>(material);
    return object;
}

}  // namespace gf
