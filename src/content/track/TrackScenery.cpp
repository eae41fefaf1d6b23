/*
 * Puts the start gantry and the roadside props into the world. PlaceProps turns the track's prop
 * list into positions and rotations without creating anything; BuildProps walks that result once
 * and splits each prop in two: its triangles are merged into the mesh of its stretch of the lap,
 * while its collider, if it has one, gets an object of its own. The merged meshes become objects
 * after the walk, because a later prop may still add to an earlier stretch. The gantry stands
 * apart from this and is modelled round its own origin, then moved to the start line.
 */
#include "content/track/TrackScenery.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/mesh/MeshBuilder.h"
#include "content/track/PropMeshes.h"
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
    // Post centres stand 0.8 m beyond the outer half width; a post is 0.6 m wide, so its inner
    // face leaves 0.5 m clear.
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
            // Rows are centred at 5.95 m and 5.55 m, so the banner's lower edge hangs 5.35 m above
            // the road frame.
            mesh.Box({-half + squareWidth * (static_cast<float>(i) + 0.5f), height - 0.55f - 0.4f * row, 0},
                     {squareWidth, 0.4f, 0.1f},
                     dark ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(0.95f, 0.95f, 0.95f, 1));
        }
    }
    SceneObject& gantry = Drawn(world, parent, "Start gantry", mesh, SceneryMaterial("steel", 0.4f));
    gantry.GetTransform().SetPositionAndRotation(frame.position, LookRotation(frame.forward));
}

// Appends `piece`, placed by `rotation` and `position`, to `into`.
void AppendPlaced(Mesh& into, const Mesh& piece, const glm::vec3& position, const glm::quat& rotation) {
    // Taken before the loop adds vertices: with 24 already present, the piece's index 3 becomes
    // 27.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (std::size_t i = 0; i < piece.positions.size(); ++i) {
        const glm::vec3 p = position + rotation * piece.positions[i];
        into.positions.push_back(p);
        into.normals.push_back(rotation * piece.normals[i]);
        // Texture coordinates come from the placed x and z, not from the piece's own uvs.
        into.uvs.emplace_back(p.x, p.z);
        into.colors.push_back(piece.colors[i]);
    }
    for (std::uint32_t index : piece.indices) into.indices.push_back(base + index);
}

constexpr int kSceneryStretches = 8;

void BuildProps(World& world, const TrackLayout& layout, SceneObject& parent) {
    const MaterialPtr material = SceneryMaterial("props", 0.8f);
    std::vector<Mesh> stretches(kSceneryStretches);
    std::vector<bool> furnished(kSceneryStretches, false);
    // A run that is never drawn only needs the props' colliders.
    const bool kept = world.Context().Drawn();
    // Counts placements rather than props, so the two copies of a prop on both sides get different
    // variants.
    int variant = 0;
    for (const PropPlacement& placed : PlaceProps(layout)) {
        MeshBuilder piece(placed.prop->kind, kept);
        const PropShape shape = AddPropMesh(*placed.prop, variant++, piece);
        // `at` is a fraction of the lap: 0.30 * 8 = 2.4 goes to stretch 2, and exactly 1.0 would
        // give 8, which the clamp brings back to 7.
        const auto stretch =
            std::min(static_cast<int>(placed.prop->at * kSceneryStretches), kSceneryStretches - 1);
        const auto into = static_cast<std::size_t>(stretch);
        if (!piece.Empty()) furnished[into] = true;
        AppendPlaced(stretches[into], *piece.Finish(), placed.position, placed.rotation);
        // A prop without a collider size is skipped here, after its mesh has been merged, so it is
        // still drawn.
        if (shape.colliderSize.x <= 0.0f) continue;
        SceneObject& solid = world.CreateObject(placed.prop->kind, &parent);
        solid.GetTransform().SetPositionAndRotation(placed.position, placed.rotation);
        // The prop's origin is at its foot, so the box is raised by half its height.
        solid.AddComponent<BoxCollider>(shape.colliderSize, glm::vec3(0, shape.colliderSize.y * 0.5f, 0));
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        if (!furnished[i]) continue;
        stretches[i].name = "scenery " + std::to_string(i + 1);
        SceneObject& drawn = world.CreateObject("Scenery " + std::to_string(i + 1), &parent);
        // The vertices already carry their placement, so this object gets no transform of its own.
        drawn.AddComponent<MeshFilter>(std::make_shared<const Mesh>(std::move(stretches[i])));
        drawn.AddComponent<MeshRenderer>(material);
    }
}

}  // namespace

// Placements point into the layout's prop list, which must stay alive and unmoved while they are
// in use.
std::vector<PropPlacement> PlaceProps(const TrackLayout& layout) {
    std::vector<PropPlacement> placements;
    const float land = layout.LandHeight();
    for (const TrackProp& prop : layout.Data().props) {
        const float s = prop.at * layout.Path().Length();
        const TrackFrame frame = layout.Path().At(s);
        for (int side = 0; side < 2; ++side) {
            const bool right = side == 1;
            if (prop.side != TrackSide::Both && (prop.side == TrackSide::Right) != right) continue;
            const float sign = right ? 1.0f : -1.0f;
            // With an outer half width of 12 m and an offset of 3 m, the prop stands at +16 m on
            // the right or -16 m on the left.
            const float lateral = sign * (layout.OuterHalfWidth(s) + 1.0f + prop.offset);
            glm::vec3 position = frame.position + frame.right * lateral;
            // The road's height is replaced by the land's, so a prop beside a raised stretch still
            // stands on the ground.
            position.y = land;
            placements.push_back({&prop, position, LookRotation(-frame.right * sign)});
        }
    }
    return placements;
}

void BuildTrackScenery(World& world, const TrackLayout& layout, SceneObject& parent) {
    BuildGantry(world, layout, parent);
    BuildProps(world, layout, parent);
}

}  // namespace gf
