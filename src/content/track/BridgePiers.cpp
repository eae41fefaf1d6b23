#include "content/track/BridgePiers.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "content/mesh/MeshBuilder.h"
#include "content/mesh/MeshObject.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

constexpr float kPierSpacing = 16.0f;
constexpr float kPierWidth = 1.4f;
/// Stretches of the lap nearer than this along the track are the bridge's own approaches.
constexpr float kOwnReach = 40.0f;

// Whether a column at `foot` would stand within the walls (and a margin) of a part of the
// track other than the bridge at `s` itself.
bool OnOtherRoad(const TrackLayout& layout, float s, const glm::vec3& foot) {
    const TrackPath& path = layout.Path();
    for (const TrackFrame& frame : path.Samples()) {
        const float along = std::abs(path.Wrap(frame.s - s + path.Length() * 0.5f) - path.Length() * 0.5f);
        if (along < kOwnReach) continue;
        const glm::vec2 offset(foot.x - frame.position.x, foot.z - frame.position.z);
        if (glm::length(offset) < layout.OuterHalfWidth(frame.s) + kPierWidth + 1.0f) return true;
    }
    return false;
}

}  // namespace

void BuildBridgePiers(World& world, const TrackLayout& layout, SceneObject& parent) {
    MeshBuilder mesh("bridge piers");
    const glm::vec4 concrete = layout.Data().wallColor * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    const float land = layout.LandHeight();
    const auto& sections = layout.Sections();
    float next = 0.0f;
    for (const TrackSection& section : sections) {
        if (!section.bridge || section.frame.s < next) continue;
        next = section.frame.s + kPierSpacing;
        const float top = section.frame.position.y - TrackLayout::kDeckDepth;
        if (top - land < 0.5f) continue;
        for (int side = 0; side < 2; ++side) {
            const float lateral = (side == 0 ? -1.0f : 1.0f) * (section.wall[side] + 0.25f);
            glm::vec3 foot = section.frame.position + section.frame.right * lateral;
            foot.y = land;
            if (OnOtherRoad(layout, section.frame.s, foot)) continue;
            mesh.Box(foot + glm::vec3(0, (top - land) * 0.5f, 0), {kPierWidth, top - land, kPierWidth}, concrete);
        }
    }
    if (!mesh.Empty()) AddMeshObject(world, parent, "Bridge piers", mesh, PlainMaterial("piers", 0.9f));
}

}  // namespace gf
