/*
 * Turns one placed prop into low-poly geometry and reports the space it takes up. AddPropMesh
 * matches the prop's kind against a chain of strings; the matching branch picks a default colour,
 * usually through Paint, adds the shapes, and joins the collider size with a footprint given
 * beside it. The builders work in the prop's own frame, with the ground at y 0 and +Z toward the
 * track, and multiply nearly all their lengths by the size k. They keep no state, so the same prop
 * and variant give the same mesh.
 */
#include "content/track/PropMeshes.h"

#include <array>
#include <cmath>
#include <numbers>

#include "content/mesh/MeshBuilder.h"
#include "platform/math/Rotation.h"

namespace gf {
namespace {

constexpr glm::vec4 kBark{0.40f, 0.28f, 0.16f, 1};
constexpr glm::vec4 kBarkEnd{0.35f, 0.25f, 0.15f, 1};
constexpr glm::vec4 kSteel{0.30f, 0.32f, 0.35f, 1};
constexpr glm::vec4 kWindow{0.20f, 0.28f, 0.38f, 1};
constexpr glm::vec4 kLampGlow{1.0f, 0.93f, 0.70f, 1};

// Alpha works as a flag here: a colour with w above 0 replaces the default, and a w of 0 means the
// prop has no colour of its own.
glm::vec4 Paint(const TrackProp& prop, const glm::vec4& own) { return prop.color.w > 0.0f ? prop.color : own; }

glm::quat Yaw(float degrees) { return EulerToQuat({0.0f, degrees, 0.0f}); }

// The returned size is in full widths, already scaled by k. The box is 0.6k across, close to the
// trunk, so the much wider crown is not solid; the footprint in AddPropMesh does cover the crown,
// 1.8k each way.
glm::vec3 Tree(MeshBuilder& mesh, float k, const glm::vec4& leaves) {
    mesh.Cylinder({0, 1.2f * k, 0}, {0, 1, 0}, 0.25f * k, 2.4f * k, 8, kBark, kBarkEnd);
    mesh.Cone({0, 1.8f * k, 0}, 1.8f * k, 4.5f * k, 10, leaves);
    return {0.6f * k, 6.0f * k, 0.6f * k};
}

glm::vec3 Pine(MeshBuilder& mesh, float k, const glm::vec4& needles) {
    mesh.Cylinder({0, 1.0f * k, 0}, {0, 1, 0}, 0.3f * k, 2.0f * k, 6, kBark, kBarkEnd);
    // Each tier starts 2.2k above the last but is 3.6k tall, so neighbours overlap by 1.4k and
    // leave no gap. The radii shrink from 2.4k to 1.8k and 1.2k, and the tint loses a little red
    // and green per tier.
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        mesh.Cone({0, (1.5f + 2.2f * t) * k, 0}, (2.4f - 0.6f * t) * k, 3.6f * k, 8,
                  needles * glm::vec4(1.0f - 0.08f * t, 1.0f - 0.05f * t, 1.0f, 1.0f));
    }
    return {0.7f * k, 9.0f * k, 0.7f * k};
}

glm::vec3 Palm(MeshBuilder& mesh, float k, const glm::vec4& fronds, int variant) {
    // A trunk of short drums leaning a little, then fronds fanning out and drooping.
    const float lean = 0.12f * static_cast<float>(variant % 3 - 1);
    // After the loop this holds the upper end of the last drum: its centre at 7.2k plus half a
    // drum, 0.8k, gives 8.0k, which is also the collider's height. The fronds are attached at this
    // point.
    glm::vec3 top(0.0f);
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 centre(lean * static_cast<float>(i) * k, (0.8f + 1.6f * static_cast<float>(i)) * k, 0.0f);
        mesh.Cylinder(centre, {lean, 1, 0}, (0.28f - 0.02f * static_cast<float>(i)) * k, 1.6f * k, 6,
                      kBark * glm::vec4(1.1f, 1.05f, 1.0f, 1.0f), kBarkEnd);
        top = centre + glm::vec3(0, 0.8f * k, 0);
    }
    for (int i = 0; i < 7; ++i) {
        const float yaw = 360.0f / 7.0f * static_cast<float>(i) + 20.0f * static_cast<float>(variant);
        // Pitch is applied before yaw, so each frond droops along its own direction. Shifting the
        // 3.2k box by half its length, 1.6k, puts its inner end on the trunk instead of its
        // middle.
        const glm::quat turn = Yaw(yaw) * EulerToQuat({25.0f, 0.0f, 0.0f});
        mesh.Box(top + turn * glm::vec3(0, 0, 1.6f * k), {0.7f * k, 0.08f * k, 3.2f * k}, fronds, turn);
    }
    mesh.Cone(top - glm::vec3(0, 0.4f * k, 0), 0.45f * k, 0.6f * k, 6, {0.45f, 0.32f, 0.12f, 1});
    return {0.6f * k, 8.0f * k, 0.6f * k};
}

glm::vec3 Cactus(MeshBuilder& mesh, float k, const glm::vec4& skin) {
    mesh.Cylinder({0, 2.0f * k, 0}, {0, 1, 0}, 0.35f * k, 4.0f * k, 8, skin, skin);
    for (float side : {-1.0f, 1.0f}) {
        // Different heights keep the two arms from mirroring each other. On the -x side the elbow
        // is at 1.6k, and the upright, centred 0.6k higher and 1.4k tall, runs from 1.5k to 2.9k,
        // overlapping the horizontal piece so the joint has no gap.
        const float h = side < 0 ? 1.6f : 2.2f;
        mesh.Cylinder({side * 0.6f * k, h * k, 0}, {1, 0, 0}, 0.2f * k, 0.9f * k, 6, skin, skin);
        mesh.Cylinder({side * 1.0f * k, (h + 0.6f) * k, 0}, {0, 1, 0}, 0.22f * k, 1.4f * k, 6, skin, skin);
    }
    return {0.8f * k, 4.0f * k, 0.8f * k};
}

glm::vec3 Rock(MeshBuilder& mesh, float k, const glm::vec4& stone, int variant) {
    // Three tilted blocks make a boulder that reads as stone, not as a crate.
    const float v = static_cast<float>(variant % 5);
    // Only the yaw changes with the variant, in steps of 13, 7 and 9 degrees for the three blocks,
    // so they also turn against one another. The pattern repeats after five variants.
    mesh.Box({0, 0.5f * k, 0}, {1.6f * k, 1.2f * k, 1.3f * k}, stone, EulerToQuat({8.0f, 20.0f + 13.0f * v, 11.0f}));
    mesh.Box({0.5f * k, 0.4f * k, 0.3f * k}, {1.0f * k, 0.9f * k, 1.1f * k}, stone * glm::vec4(0.9f, 0.9f, 0.9f, 1),
             EulerToQuat({-12.0f, 50.0f + 7.0f * v, 6.0f}));
    mesh.Box({-0.4f * k, 0.9f * k, -0.2f * k}, {0.9f * k, 0.7f * k, 0.8f * k}, stone * glm::vec4(1.08f, 1.06f, 1.04f, 1),
             EulerToQuat({15.0f, -30.0f + 9.0f * v, -9.0f}));
    return {1.8f * k, 1.6f * k, 1.6f * k};
}

glm::vec3 Hill(MeshBuilder& mesh, float k, const glm::vec4& stone) {
    // A backdrop peak with a snow cap: scenery far beyond the walls, never reached by a car.
    mesh.Cone({0, 0, 0}, 14.0f * k, 16.0f * k, 7, stone);
    // At 11k up the stone cone has narrowed to 14k * 5/16, about 4.38k, so a cap of radius 4.4k
    // just encloses it, and both tips meet at 16k. If one cone changes the other must follow, or
    // stone shows through the snow.
    mesh.Cone({0, 11.0f * k, 0}, 4.4f * k, 5.0f * k, 7, {0.94f, 0.95f, 0.97f, 1});
    return glm::vec3(0.0f);
}

glm::vec3 Tyres(MeshBuilder& mesh, float k) {
    for (int i = 0; i < 4; ++i) {
        // The centres are at 0.15k, 0.45k, 0.75k and 1.05k, so the stack stands on the ground and
        // ends at 1.2k, the collider's height.
        mesh.Cylinder({0, 0.15f * k + 0.3f * k * static_cast<float>(i), 0}, {0, 1, 0}, 0.45f * k, 0.3f * k, 12,
                      {0.08f, 0.08f, 0.09f, 1}, {0.15f, 0.15f, 0.16f, 1});
    }
    return {0.9f * k, 1.2f * k, 0.9f * k};
}

glm::vec3 Lamp(MeshBuilder& mesh, float k, const glm::vec4& pole) {
    // The arm reaches out over the track (+Z).
    mesh.Cylinder({0, 3.5f * k, 0}, {0, 1, 0}, 0.12f * k, 7.0f * k, 6, pole, pole);
    mesh.Box({0, 7.0f * k, 0.9f * k}, {0.15f * k, 0.15f * k, 1.9f * k}, pole);
    mesh.Box({0, 6.85f * k, 1.8f * k}, {0.5f * k, 0.2f * k, 0.7f * k}, kLampGlow);
    // Just the pole is solid; a box reaching out to the lamp head at 1.8k would block the way
    // under the arm.
    return {0.3f * k, 7.0f * k, 0.3f * k};
}

glm::vec3 Building(MeshBuilder& mesh, float k, const glm::vec4& walls) {
    mesh.Box({0, 5.0f * k, 0}, {10.0f * k, 10.0f * k, 8.0f * k}, walls);
    mesh.Box({0, 10.2f * k, 0}, {10.4f * k, 0.4f * k, 8.4f * k}, {0.45f, 0.30f, 0.25f, 1});
    // Two rows of windows on the face toward the track.
    for (int row = 0; row < 2; ++row) {
        for (int col = -1; col <= 1; ++col) {
            // The wall's face is at 4k. A pane centred at 4.02k and 0.05k thick stands out from it
            // by 0.045k, so the two surfaces do not share a plane and flicker.
            mesh.Box({3.0f * k * static_cast<float>(col), (3.0f + 4.0f * static_cast<float>(row)) * k, 4.02f * k},
                     {1.6f * k, 1.6f * k, 0.05f * k}, kWindow);
        }
    }
    mesh.Box({0, 1.1f * k, 4.02f * k}, {1.4f * k, 2.2f * k, 0.05f * k}, {0.35f, 0.22f, 0.14f, 1});
    return {10.0f * k, 10.0f * k, 8.0f * k};
}

glm::vec3 Tower(MeshBuilder& mesh, float k, const glm::vec4& walls) {
    const float height = 36.0f * k;
    mesh.Box({0, height * 0.5f, 0}, {12.0f * k, height, 12.0f * k}, walls);
    // Window bands all round, every storey.
    for (float y = 3.0f * k; y < height - 2.0f * k; y += 3.5f * k) {
        mesh.Box({0, y, 0}, {12.1f * k, 1.3f * k, 12.1f * k}, kWindow);
    }
    mesh.Box({0, height + 1.0f * k, 0}, {5.0f * k, 2.0f * k, 5.0f * k}, walls * glm::vec4(0.8f, 0.8f, 0.8f, 1));
    return {12.0f * k, height, 12.0f * k};
}

glm::vec3 Grandstand(MeshBuilder& mesh, float k, const glm::vec4& seats) {
    for (int row = 0; row < 5; ++row) {
        const float r = static_cast<float>(row);
        // Each row sits 1.2k further back and its top is 0.9k higher, from 0.6k at the front to
        // 4.2k for the fifth. The rows reach from 0.6k in front to 5.4k behind, the depths
        // AddPropMesh gives as the footprint.
        mesh.Box({0, 0.6f * k * (r + 0.5f), -1.2f * k * r}, {20.0f * k, 0.6f * k * (r + 1.0f), 1.2f * k},
                 row % 2 == 0 ? seats : glm::vec4(0.85f, 0.85f, 0.85f, 1));
    }
    // A roof on posts over the top rows.
    for (float x : {-9.5f, 9.5f}) mesh.Box({x * k, 3.5f * k, -5.0f * k}, {0.3f * k, 7.0f * k, 0.3f * k}, kSteel);
    mesh.Box({0, 7.0f * k, -3.4f * k}, {20.5f * k, 0.25f * k, 4.0f * k}, kSteel, EulerToQuat({-8.0f, 0.0f, 0.0f}));
    return {20.0f * k, 3.0f * k, 6.0f * k};
}

glm::vec3 Crowd(MeshBuilder& mesh, float k, int variant) {
    static constexpr std::array<glm::vec4, 6> kShirts{{{0.85f, 0.20f, 0.15f, 1},
                                                       {0.15f, 0.35f, 0.80f, 1},
                                                       {0.95f, 0.80f, 0.15f, 1},
                                                       {0.92f, 0.92f, 0.92f, 1},
                                                       {0.20f, 0.60f, 0.30f, 1},
                                                       {0.55f, 0.25f, 0.60f, 1}}};
    constexpr glm::vec4 kSkin{0.85f, 0.66f, 0.50f, 1};
    // Two ragged rows of spectators behind a low fence.
    for (int i = 0; i < 16; ++i) {
        const int row = i % 2;
        const float x = (static_cast<float>(i / 2) - 3.5f) * 1.1f * k + 0.5f * static_cast<float>(row) * k;
        const float z = -1.0f * static_cast<float>(row) * k;
        // Fixed arithmetic stands in for random numbers, so a variant looks the same on each
        // build. With i 3 and variant 1, 22 % 4 is 2, a height factor of 1.16, and the shirt is 18
        // % 6, entry 0. Heights repeat after four variants, shirts after two. The variant must not
        // be negative, as the remainder below becomes an array index.
        const float tall = 1.0f + 0.08f * static_cast<float>((i * 7 + variant) % 4);
        const glm::vec4& shirt = kShirts[static_cast<std::size_t>((i * 5 + variant * 3) % 6)];
        mesh.Box({x, 0.55f * tall * k, z}, {0.5f * k, 1.1f * tall * k, 0.35f * k}, shirt);
        mesh.Box({x, (1.1f * tall + 0.18f) * k, z}, {0.3f * k, 0.32f * k, 0.3f * k}, kSkin);
    }
    mesh.Box({0, 0.5f * k, 0.8f * k}, {9.5f * k, 1.0f * k, 0.08f * k}, {0.75f, 0.75f, 0.72f, 1});
    return {9.5f * k, 1.0f * k, 0.2f * k};
}

glm::vec3 Water(MeshBuilder& mesh, float k, const glm::vec4& sea) {
    // A flat stretch of sea, its near edge at the prop's place, reaching away from the track.
    const float side = 30.0f * k;
    mesh.Box({0, 0.05f, -side * 0.5f}, {side, 0.1f, side}, sea);
    // The surf's top is at 0.13 and the sea's at 0.1, so the foam stays visible above the water.
    // These heights and the surf's depth are not scaled by k.
    mesh.Box({0, 0.08f, -0.6f}, {side, 0.1f, 1.2f}, {0.92f, 0.95f, 0.97f, 1});  // surf line
    return glm::vec3(0.0f);
}

}  // namespace

// A kind with no branch here adds nothing and returns an empty shape, so a new kind needs a branch
// as well as an entry in kPropKinds, the list the track reader accepts.
PropShape AddPropMesh(const TrackProp& prop, int variant, MeshBuilder& mesh) {
    const float k = prop.size;
    const std::string& kind = prop.kind;
    // Footprints as {x half-width, z behind, z in front}, before scaling.
    auto shape = [k](const glm::vec3& collider, glm::vec3 footprint) {
        // The collider arrives already multiplied by k but the footprint does not. A grandstand of
        // size 2 turns {10.3, 5.4, 0.6} into a rectangle from (-20.6, -10.8) to (20.6, 1.2).
        footprint *= k;
        return PropShape{collider, {-footprint.x, -footprint.y}, {footprint.x, footprint.z}};
    };
    if (kind == "tree") return shape(Tree(mesh, k, Paint(prop, {0.16f, 0.42f, 0.18f, 1})), {1.8f, 1.8f, 1.8f});
    if (kind == "pine") return shape(Pine(mesh, k, Paint(prop, {0.10f, 0.30f, 0.16f, 1})), {2.4f, 2.4f, 2.4f});
    if (kind == "palm") {
        return shape(Palm(mesh, k, Paint(prop, {0.22f, 0.55f, 0.20f, 1}), variant), {0.6f, 0.6f, 0.6f});
    }
    if (kind == "cactus") return shape(Cactus(mesh, k, Paint(prop, {0.30f, 0.50f, 0.25f, 1})), {1.3f, 0.4f, 0.4f});
    if (kind == "rock") return shape(Rock(mesh, k, Paint(prop, {0.50f, 0.48f, 0.45f, 1}), variant), {1.3f, 1.3f, 1.3f});
    if (kind == "hill") return shape(Hill(mesh, k, Paint(prop, {0.52f, 0.52f, 0.55f, 1})), {14.0f, 14.0f, 14.0f});
    if (kind == "cone") {
        mesh.Cone({0, 0, 0}, 0.3f * k, 0.8f * k, 10, Paint(prop, {1.0f, 0.45f, 0.05f, 1}));
        return shape({0.5f * k, 0.8f * k, 0.5f * k}, {0.3f, 0.3f, 0.3f});
    }
    if (kind == "tyres") return shape(Tyres(mesh, k), {0.5f, 0.5f, 0.5f});
    if (kind == "lamp") return shape(Lamp(mesh, k, Paint(prop, kSteel)), {0.3f, 0.3f, 0.3f});
    // The footprint follows the roof, 10.4 by 8.4, which overhangs the walls.
    if (kind == "building") {
        return shape(Building(mesh, k, Paint(prop, {0.72f, 0.70f, 0.66f, 1})), {5.2f, 4.2f, 4.2f});
    }
    if (kind == "tower") return shape(Tower(mesh, k, Paint(prop, {0.60f, 0.62f, 0.66f, 1})), {6.1f, 6.1f, 6.1f});
    if (kind == "grandstand") {
        return shape(Grandstand(mesh, k, Paint(prop, {0.20f, 0.35f, 0.65f, 1})), {10.3f, 5.4f, 0.6f});
    }
    if (kind == "crowd") return shape(Crowd(mesh, k, variant), {4.8f, 1.3f, 0.9f});
    if (kind == "water") return shape(Water(mesh, k, Paint(prop, {0.10f, 0.38f, 0.58f, 1})), {0.0f, 0.0f, 0.0f});
    return {};
}

}  // namespace gf
