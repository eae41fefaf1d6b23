/*
 * Builds a track's ground by stretching quads between neighbouring cross-sections of the lap.
 * SurfaceAssembler sends the visible quads to one shared mesh and the solid ones also to a
 * triangle list for their tag, so drawing needs one object while physics can tell surfaces apart.
 * Build has to run before Emit, which hands those lists over to the colliders and leaves them
 * empty. The walls and the land slab take their height from the same LandTop, which is what lets
 * the walls reach into the ground.
 */
#include "content/track/TrackSurfaceBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "content/mesh/MeshBuilder.h"
#include "content/track/BridgePiers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

constexpr float kKerbWidth = 0.9f;
// Shoulders join the asphalt edge flush: a step there would catch the wheels from the side.
constexpr float kShoulderDrop = 0.0f;
// Measured to each side of the centreline, so a painted dash is 0.36 m across.
constexpr float kLaneMarkWidth = 0.18f;
// Added outward from the wall line, so it takes nothing from the run-off.
constexpr float kWallThickness = 0.5f;

const glm::vec4 kKerbRed{0.78f, 0.10f, 0.08f, 1.0f};
const glm::vec4 kKerbWhite{0.92f, 0.92f, 0.90f, 1.0f};
const glm::vec4 kLaneWhite{0.90f, 0.90f, 0.86f, 1.0f};
const glm::vec4 kWallTop{0.80f, 0.22f, 0.16f, 1.0f};

// The surfaces a track names by tag: how they look and how well tyres hold on them. Asphalt
// takes the track's own colour; a tag not listed looks like grass and holds like it.
struct SurfaceKind {
    const char* tag;
    glm::vec4 color;
    float grip;
};
// The last entry is the fallback for unlisted tags, so new kinds belong before grass.
constexpr SurfaceKind kSurfaces[] = {
    {"street", {0.23f, 0.23f, 0.25f, 1.0f}, 1.0f},  {"concrete", {0.66f, 0.66f, 0.64f, 1.0f}, 0.95f},
    {"gravel", {0.55f, 0.52f, 0.48f, 1.0f}, 0.70f}, {"sand", {0.76f, 0.66f, 0.44f, 1.0f}, 0.62f},
    {"grass", {0.40f, 0.56f, 0.28f, 1.0f}, 0.66f},
};

const SurfaceKind& KindOf(const std::string& tag) {
    for (const SurfaceKind& kind : kSurfaces) {
        if (tag == kind.tag) return kind;
    }
    return kSurfaces[std::size(kSurfaces) - 1];
}

// The order decides ties: "street" wins even when it is also the ground tag, and the ground tag
// takes the track's own colour before the table is asked.
glm::vec4 SurfaceColor(const std::string& tag, const TrackData& data) {
    if (tag == "street") return data.asphaltColor;
    if (tag == data.groundTag) return data.groundColor;
    return KindOf(tag).color;
}

/// Triangles collected per surface tag, for one collider each.
struct TaggedTriangles {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    // Adds the triangles a-b-c and a-c-d. Quads share no vertices, so the second one starts at
    // base 4 and gets the indices 4, 5, 6, 4, 6, 7.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

class SurfaceAssembler {
public:
    // The layout is kept by reference and must outlive the assembler. `drawn` goes to the visual
    // mesh alone; collider triangles are gathered either way.
    SurfaceAssembler(const TrackLayout& layout, float landTop, bool drawn)
        : layout_(layout), visual_("track surface", drawn), landTop_(landTop) {}

    void Build() {
        const auto& sections = layout_.Sections();
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const TrackSection& a = sections[i];
            // The remainder closes the lap: of 400 sections, number 399 is joined to number 0.
            // With no sections the loop body does not run, so there is no division by zero.
            const TrackSection& b = sections[(i + 1) % sections.size()];
            Road(a, b, i);
            for (int side = 0; side < 2; ++side) Shoulder(a, b, side);
            // Both ends must be on the bridge; a joint between bridge and plain road gets no
            // underside, and its walls go down into the land instead.
            if (a.bridge && b.bridge) Deck(a, b);
        }
    }

    void Emit(World& world, SceneObject& parent) {
        // The map is sorted by tag, so the objects are created in the same order on each run.
        for (auto& [tag, triangles] : colliders_) {
            SceneObject& object = world.CreateObject(tag == "Wall" ? "Walls" : "Surface " + tag, &parent);
            object.SetTag(tag);
            auto& collider =
                object.AddComponent<MeshCollider>(std::move(triangles.vertices), std::move(triangles.indices));
            // Walls keep the collider's own default grip, since the table has no entry meant for
            // them.
            if (tag != "Wall") collider.SetGrip(KindOf(tag).grip);
        }
        SceneObject& drawn = world.CreateObject("Track mesh", &parent);
        drawn.AddComponent<MeshFilter>(visual_.Finish());
        auto material = std::make_shared<Material>();
        material->name = "track";
        material->roughness = 0.85f;
        drawn.AddComponent<MeshRenderer>(material);
    }

private:
    // A point `lateral` metres right of the centreline of a section, `lift` above it.
    static glm::vec3 At(const TrackSection& s, float lateral, float lift = 0.0f) {
        // The sideways step follows the section's own right vector, but the lift is straight up in
        // the world, even where that vector is tilted.
        return s.frame.position + s.frame.right * lateral + glm::vec3(0, lift, 0);
    }

    // A strip between lateral offsets [l0, l1] from section a to b, drawn and (optionally) collided.
    void Strip(const TrackSection& a, const TrackSection& b, float a0, float a1, float b0, float b1, float lift,
               const glm::vec4& color, const std::string* colliderTag) {
        // Clockwise from above: left-near, left-far, right-far, right-near.
        const glm::vec3 p0 = At(a, a0, lift), p1 = At(b, b0, lift), p2 = At(b, b1, lift), p3 = At(a, a1, lift);
        visual_.Quad(p0, p1, p2, p3, color);
        // A null tag means paint without a collider, so a wheel on a kerb or lane mark still
        // touches the street surface beneath.
        if (colliderTag) colliders_[*colliderTag].Quad(p0, p1, p2, p3);
    }

    void Road(const TrackSection& a, const TrackSection& b, std::size_t index) {
        // Static because Strip takes the tag by pointer and this saves building the string for
        // each section.
        static const std::string kStreet = "street";
        const float h = a.halfWidth;
        const glm::vec4 asphalt = layout_.Data().asphaltColor;
        Strip(a, b, -h, h, -h, h, 0.0f, asphalt, &kStreet);
        // Kerbs alternate colour every sample; the centre line is dashed.
        const glm::vec4& kerb = index % 2 == 0 ? kKerbRed : kKerbWhite;
        // The kerb covers the outermost 0.9 m of the asphalt, for example from 5.1 m to 6 m at a
        // half width of 6 m. The 2 cm lift keeps it from flickering against the road in the same
        // plane.
        Strip(a, b, -h, -h + kKerbWidth, -h, -h + kKerbWidth, 0.02f, kerb, nullptr);
        Strip(a, b, h - kKerbWidth, h, h - kKerbWidth, h, 0.02f, kerb, nullptr);
        // One section in three is painted (0, 3, 6 and so on), which leaves gaps two sections
        // long. The marks lie slightly lower than the kerbs but still above the asphalt.
        if (index % 3 == 0)
            Strip(a, b, -kLaneMarkWidth, kLaneMarkWidth, -kLaneMarkWidth, kLaneMarkWidth, 0.015f, kLaneWhite, nullptr);
    }

    // Side 0 is the left and 1 the right, matching the per-side arrays of a section. The tag comes
    // from section a, so a change of shoulder begins at the section that names it.
    void Shoulder(const TrackSection& a, const TrackSection& b, int side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const TrackData& data = layout_.Data();
        // Shoulder strip.
        const std::string& tag = a.shoulderTag[side];
        StripSide(a, b, sign, a.halfWidth, b.halfWidth, a.shoulderEnd[side], b.shoulderEnd[side], -kShoulderDrop,
                  SurfaceColor(tag, data), tag);
        // Run-off up to the wall.
        StripSide(a, b, sign, a.shoulderEnd[side], b.shoulderEnd[side], a.wall[side], b.wall[side], -kShoulderDrop,
                  SurfaceColor(data.groundTag, data), data.groundTag);
        Wall(a, b, sign, side);
    }

    // A strip on one side, with offsets given as distances from the centreline.
    void StripSide(const TrackSection& a, const TrackSection& b, float sign, float aIn, float bIn, float aOut,
                   float bOut, float lift, const glm::vec4& color, const std::string& tag) {
        // On the left the distances are negated and also swapped: 6 to 8 m becomes -8 to -6. Strip
        // then still receives its offsets from left to right; without the swap the surface would
        // face down.
        if (sign < 0.0f) {
            Strip(a, b, -aOut, -aIn, -bOut, -bIn, lift, color, &tag);
        } else {
            Strip(a, b, aIn, aOut, bIn, bOut, lift, color, &tag);
        }
    }

    // One bottom offset serves both ends, taken from the higher section. With the land at -0.5 and
    // roads at 0 and 2 it is min(-0.5, -2.5) - 0.5 = -3, so the wall ends at -3 and -1, at least
    // half a metre under the land.
    void Wall(const TrackSection& a, const TrackSection& b, float sign, int side) {
        static const std::string kWall = "Wall";
        const float height = layout_.Data().wallHeight;
        const glm::vec4& grey = layout_.Data().wallColor;
        // Down into the land, so nothing slips under a raised stretch of road; on a bridge, down
        // to the deck's underside.
        const float bottom = a.bridge && b.bridge
                                 ? -TrackLayout::kDeckDepth
                                 : std::min(landTop_ - a.frame.position.y, landTop_ - b.frame.position.y) - 0.5f;
        const float ia = sign * a.wall[side], ib = sign * b.wall[side];
        const float oa = sign * (a.wall[side] + kWallThickness), ob = sign * (b.wall[side] + kWallThickness);
        // In these names A and B are the two sections, 0 is the bottom edge and 1 the top.
        const glm::vec3 innerA0 = At(a, ia, bottom), innerA1 = At(a, ia, height);
        const glm::vec3 innerB0 = At(b, ib, bottom), innerB1 = At(b, ib, height);
        const glm::vec3 outerA0 = At(a, oa, bottom), outerA1 = At(a, oa, height);
        const glm::vec3 outerB0 = At(b, ob, bottom), outerB1 = At(b, ob, height);
        auto face = [&](const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                        const glm::vec4& color) {
            // Drawn and solid walls get identical quads, so a car hits what is seen. The bottom is
            // left open.
            visual_.Quad(p0, p1, p2, p3, color);
            colliders_[kWall].Quad(p0, p1, p2, p3);
        };
        // Inner face looks toward the track, outer face away from it; the winding follows the side.
        if (sign < 0.0f) {
            face(innerA0, innerA1, innerB1, innerB0, grey);
            face(outerA0, outerB0, outerB1, outerA1, grey);
            face(innerA1, outerA1, outerB1, innerB1, kWallTop);
        } else {
            face(innerA0, innerB0, innerB1, innerA1, grey);
            face(outerA0, outerA1, outerB1, outerB0, grey);
            face(innerA1, innerB1, outerB1, outerA1, kWallTop);
        }
    }

    // The underside of a bridge deck, wall to wall, facing down.
    void Deck(const TrackSection& a, const TrackSection& b) {
        const float lift = -TrackLayout::kDeckDepth;
        const glm::vec3 p0 = At(a, -a.wall[0], lift), p1 = At(b, -b.wall[0], lift);
        const glm::vec3 p2 = At(b, b.wall[1], lift), p3 = At(a, a.wall[1], lift);
        // The corners run in the opposite order to Strip's, which turns the face downward. It is
        // drawn without a collider.
        visual_.Quad(p3, p2, p1, p0, layout_.Data().wallColor * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    }

    const TrackLayout& layout_;
    MeshBuilder visual_;
    float landTop_;
    // Filled on first use of a tag, with the walls under "Wall" beside the ground surfaces.
    std::map<std::string, TaggedTriangles> colliders_;
};

// Added on each of the four sides. It also has to cover the road's width, because the bounds hold
// centreline points alone.
constexpr float kLandMargin = 250.0f;
constexpr float kLandThickness = 1.0f;

Aabb TrackBounds(const TrackLayout& layout) {
    // Starts inside out, so the first sample sets both corners.
    Aabb box{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (const TrackFrame& f : layout.Path().Samples()) {
        box.min = glm::min(box.min, f.position);
        box.max = glm::max(box.max, f.position);
    }
    return box;
}

// The land lies half a metre below the lowest point of the road.
float LandTop(const TrackLayout& layout) { return TrackBounds(layout).min.y - 0.5f; }

void BuildLand(World& world, const TrackLayout& layout, SceneObject& parent) {
    const Aabb bounds = TrackBounds(layout);
    const glm::vec3 lo = bounds.min;
    const glm::vec3 hi = bounds.max;
    const glm::vec3 size(hi.x - lo.x + 2 * kLandMargin, kLandThickness, hi.z - lo.z + 2 * kLandMargin);
    // The centre lies half a thickness below the top: with the lowest road at 0 the land's top is
    // -0.5, its centre -1 and its underside -1.5.
    const glm::vec3 center((lo.x + hi.x) * 0.5f, LandTop(layout) - kLandThickness * 0.5f, (lo.z + hi.z) * 0.5f);
    SceneObject& land = world.CreateObject("Land", &parent);
    land.SetTag(layout.Data().groundTag);
    land.GetTransform().SetPosition(center);
    // Tag and grip match the run-off inside the walls, so a wheel finds the same ground on both
    // sides of them.
    land.AddComponent<BoxCollider>(size).SetGrip(KindOf(layout.Data().groundTag).grip);
    MeshBuilder mesh("land");
    // Darkened by a tenth, so the land stands out from run-off painted in the full ground colour.
    mesh.Box({}, size, layout.Data().groundColor * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    land.AddComponent<MeshFilter>(mesh.Finish());
    auto material = std::make_shared<Material>();
    material->name = "land";
    material->roughness = 0.95f;
    land.AddComponent<MeshRenderer>(material);
}

}  // namespace

void BuildTrackSurface(World& world, const TrackLayout& layout, SceneObject& parent) {
    SurfaceAssembler assembler(layout, LandTop(layout), world.Context().Drawn());
    assembler.Build();
    assembler.Emit(world, parent);
    BuildLand(world, layout, parent);
    BuildBridgePiers(world, layout, parent);
}

}  // namespace gf
