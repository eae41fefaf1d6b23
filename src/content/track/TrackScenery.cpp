#include "content/track/TrackScenery.h"

#include <memory>

#include "content/mesh/MeshBuilder.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

MaterialPtr SceneryMaterial(const char* name, float roughness) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->roughness = roughness;
    return material;
}

SceneObject& Drawn(World& world, SceneObject& parent, const std::string& name, MeshBuilder& mesh,
                   const MaterialPtr& material) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.AddComponent<MeshFilter>(mesh.Finish());
    object.AddComponent<MeshRenderer>(material);
    return object;
}

void BuildGantry(World& world, const TrackLayout& layout, SceneObject& parent) {
    const float s = layout.Stations().start;
    const TrackFrame frame = layout.Path().At(s);
    const float half = layout.OuterHalfWidth(s) + 0.8f;
    const float height = 6.5f;
    MeshBuilder mesh("start gantry");
    const glm::vec4 steel{0.25f, 0.27f, 0.30f, 1.0f};
    for (float side : {-1.0f, 1.0f}) mesh.Box({side * half, height * 0.5f, 0}, {0.6f, height, 0.6f}, steel);
    mesh.Box({0, height, 0}, {2 * half + 0.6f, 0.5f, 0.7f}, steel);
    // Chequered banner under the beam.
    const int squares = 24;
    const float squareWidth = 2 * half / squares;
    for (int i = 0; i < squares; ++i) {
        for (int row = 0; row < 2; ++row) {
            const bool dark = (i + row) % 2 == 0;
            mesh.Box({-half + squareWidth * (static_cast<float>(i) + 0.5f), height - 0.55f - 0.4f * row, 0},
                     {squareWidth, 0.4f, 0.1f},
                     dark ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(0.95f, 0.95f, 0.95f, 1));
        }
    }
    SceneObject& gantry = Drawn(world, parent, "Start gantry", mesh, SceneryMaterial("steel", 0.4f));
    gantry.GetTransform().SetPositionAndRotation(frame.position, LookRotation(frame.forward));
}

void PropMesh(const TrackProp& prop, MeshBuilder& mesh, glm::vec3& colliderSize) {
    const float k = prop.size;
    if (prop.kind == "tree") {
        mesh.Cylinder({0, 1.2f * k, 0}, {0, 1, 0}, 0.25f * k, 2.4f * k, 8, {0.40f, 0.28f, 0.16f, 1},
                      {0.35f, 0.25f, 0.15f, 1});
        mesh.Cone({0, 1.8f * k, 0}, 1.8f * k, 4.5f * k, 10, {0.16f, 0.42f, 0.18f, 1});
        colliderSize = {0.6f * k, 6.0f * k, 0.6f * k};
    } else if (prop.kind == "cone") {
        mesh.Cone({0, 0, 0}, 0.3f * k, 0.8f * k, 10, {1.0f, 0.45f, 0.05f, 1});
        colliderSize = {0.5f * k, 0.8f * k, 0.5f * k};
    } else if (prop.kind == "tyres") {
        for (int i = 0; i < 4; ++i) {
            mesh.Cylinder({0, 0.15f * k + 0.3f * k * static_cast<float>(i), 0}, {0, 1, 0}, 0.45f * k, 0.3f * k, 12,
                          {0.08f, 0.08f, 0.09f, 1}, {0.15f, 0.15f, 0.16f, 1});
        }
        colliderSize = {0.9f * k, 1.2f * k, 0.9f * k};
    } else if (prop.kind == "building") {
        mesh.Box({0, 5.0f * k, 0}, {10.0f * k, 10.0f * k, 8.0f * k}, {0.72f, 0.70f, 0.66f, 1});
        mesh.Box({0, 10.2f * k, 0}, {10.4f * k, 0.4f * k, 8.4f * k}, {0.45f, 0.30f, 0.25f, 1});
        colliderSize = {10.0f * k, 10.0f * k, 8.0f * k};
    } else {  // grandstand: stepped rows facing the track
        for (int row = 0; row < 5; ++row) {
            const float r = static_cast<float>(row);
            mesh.Box({0, 0.6f * k * (r + 0.5f), -1.2f * k * r}, {20.0f * k, 0.6f * k * (r + 1.0f), 1.2f * k},
                     row % 2 == 0 ? glm::vec4(0.20f, 0.35f, 0.65f, 1) : glm::vec4(0.85f, 0.85f, 0.85f, 1));
        }
        colliderSize = {20.0f * k, 3.0f * k, 6.0f * k};
    }
}

void BuildProps(World& world, const TrackLayout& layout, SceneObject& parent) {
    const MaterialPtr material = SceneryMaterial("props", 0.8f);
    for (const TrackProp& prop : layout.Data().props) {
        const float s = prop.at * layout.Path().Length();
        const TrackFrame frame = layout.Path().At(s);
        const int sides = prop.side == TrackSide::Both ? 2 : 1;
        for (int i = 0; i < sides; ++i) {
            const bool right = prop.side == TrackSide::Right || (prop.side == TrackSide::Both && i == 1);
            const float sign = right ? 1.0f : -1.0f;
            const float lateral = sign * (layout.OuterHalfWidth(s) + 1.0f + prop.offset);
            MeshBuilder mesh(prop.kind);
            glm::vec3 colliderSize(1.0f);
            PropMesh(prop, mesh, colliderSize);
            SceneObject& object = Drawn(world, parent, prop.kind, mesh, material);
            // Props face the track.
            const glm::vec3 facing = -frame.right * sign;
            object.GetTransform().SetPositionAndRotation(frame.position + frame.right * lateral, LookRotation(facing));
            object.AddComponent<BoxCollider>(colliderSize, glm::vec3(0, colliderSize.y * 0.5f, 0));
        }
    }
}

}  // namespace

void BuildTrackScenery(World& world, const TrackLayout& layout, SceneObject& parent) {
    BuildGantry(world, layout, parent);
    BuildProps(world, layout, parent);
}

}  // namespace gf
