/*
 * Assembles the sandbox's visible objects from coloured boxes, cylinders and quads, and adds
 * colliders where things can be hit. Each function collects its shapes in a mesh builder, then
 * attaches the result with a plain material below the object it was given. The gate and the ground
 * get box colliders that match their shapes, while the flyer and the drone get looks only, so a
 * caller that wants them solid adds its own.
 */
#include "content/sandbox/SandboxLooks.h"

#include <glm/vec4.hpp>

#include "content/mesh/MeshBuilder.h"
#include "content/mesh/MeshObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

const glm::vec4 kHull{0.93f, 0.93f, 0.9f, 1.0f};
const glm::vec4 kStripe{0.95f, 0.42f, 0.08f, 1.0f};
const glm::vec4 kCanopy{0.08f, 0.12f, 0.18f, 1.0f};
const glm::vec4 kGatePost{0.86f, 0.2f, 0.16f, 1.0f};
const glm::vec4 kGateBar{0.96f, 0.96f, 0.94f, 1.0f};
const glm::vec4 kFieldLight{0.42f, 0.6f, 0.28f, 1.0f};
const glm::vec4 kFieldDark{0.34f, 0.5f, 0.22f, 1.0f};

// The box itself is white and the colour comes from the material's glow, raised six times: a red
// of 1.0 becomes 6.0.
void Lamp(World& world, SceneObject& parent, const char* name, const glm::vec3& at, const glm::vec3& color) {
    MeshBuilder mesh("lamp");
    mesh.Box(at, {0.18f, 0.12f, 0.3f}, glm::vec4(1.0f));
    AddMeshObject(world, parent, name, mesh, PlainMaterial("lamp", 0.4f, 0.0f, color * 6.0f));
}

}  // namespace

void AddFlyerLooks(World& world, SceneObject& flyer) {
    MeshBuilder hull("flyer hull");
    // Cylinders are placed by their centre. This one runs from z -1.6 to 2.0, where the nose piece
    // takes over and ends at 2.5.
    hull.Cylinder({0, 0, 0.2f}, {0, 0, 1}, 0.45f, 3.6f, 14, kHull, kStripe);
    hull.Cylinder({0, 0, 2.25f}, {0, 0, 1}, 0.28f, 0.5f, 12, kStripe, kStripe);
    hull.Cylinder({0, 0.05f, -2.0f}, {0, 0, 1}, 0.25f, 0.9f, 10, kHull, kHull);
    hull.Box({0, -0.05f, 0.3f}, {6.4f, 0.12f, 1.3f}, kHull);
    // The orange tips are slightly thicker than the wing, with their top at 0.03 over the wing's
    // 0.01, so they show instead of sinking into it.
    hull.Box({-2.9f, -0.04f, 0.3f}, {0.6f, 0.14f, 1.32f}, kStripe);
    hull.Box({2.9f, -0.04f, 0.3f}, {0.6f, 0.14f, 1.32f}, kStripe);
    hull.Box({0, 0.05f, -2.3f}, {2.4f, 0.1f, 0.7f}, kHull);
    hull.Box({0, 0.65f, -2.3f}, {0.1f, 1.1f, 0.8f}, kStripe);
    AddMeshObject(world, flyer, "Hull", hull, PlainMaterial("flyer paint", 0.35f, 0.2f));
    MeshBuilder canopy("flyer canopy");
    canopy.Box({0, 0.45f, 0.75f}, {0.55f, 0.42f, 1.2f}, kCanopy);
    AddMeshObject(world, flyer, "Canopy", canopy, PlainMaterial("canopy", 0.08f, 0.1f));
    // Red on the left and green on the right, as on real aircraft. The lamps reach out to 3.34,
    // past the wing's end at 3.2.
    Lamp(world, flyer, "LeftTip", {-3.25f, -0.04f, 0.3f}, {1.0f, 0.08f, 0.05f});
    Lamp(world, flyer, "RightTip", {3.25f, -0.04f, 0.3f}, {0.05f, 1.0f, 0.2f});
}

void AddGateLooks(World& world, SceneObject& gate) {
    constexpr float kPost = 1.2f;
    const MaterialPtr paint = PlainMaterial("gate paint", 0.55f);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& post = world.CreateObject(side < 0 ? "LeftPost" : "RightPost", &gate);
        // The post's centre lies at (14 + 1.2) / 2 = 7.6, so its inner face is at 7.0 and the
        // opening is exactly `kGateWidth`. Raising it by half its height puts its foot at the
        // gate's origin.
        post.GetTransform().SetLocalPosition({side * (kGateWidth + kPost) * 0.5f, kGateHeight * 0.5f, 0});
        MeshBuilder mesh("gate post");
        mesh.Box({}, {kPost, kGateHeight, kPost}, kGatePost);
        AddMeshObject(world, post, "Look", mesh, paint);
        post.AddComponent<BoxCollider>(glm::vec3(kPost, kGateHeight, kPost));
    }
    SceneObject& bar = world.CreateObject("Bar", &gate);
    // Half a bar's thickness above the opening puts the centre at 13.6 and the underside at 13.
    // The width of 16.4 covers both posts.
    bar.GetTransform().SetLocalPosition({0, kGateHeight + kPost * 0.5f, 0});
    const glm::vec3 barSize{kGateWidth + 2.0f * kPost, kPost, kPost};
    MeshBuilder mesh("gate bar");
    mesh.Box({}, barSize, kGateBar);
    // Red blocks at -4.2, 0 and 4.2, two per cent thicker than the bar so that their faces lie
    // outside it.
    for (float x : {-0.3f, 0.0f, 0.3f})
        mesh.Box({x * kGateWidth, 0, 0}, {1.0f, kPost * 1.02f, kPost * 1.02f}, kGatePost);
    AddMeshObject(world, bar, "Look", mesh, paint);
    bar.AddComponent<BoxCollider>(barSize);
}

void AddDroneLooks(World& world, SceneObject& drone) {
    MeshBuilder body("drone");
    body.Cylinder({}, {0, 1, 0}, 0.45f, 0.2f, 16, {0.2f, 0.22f, 0.26f, 1.0f}, {0.3f, 0.32f, 0.36f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        body.Box({side * 0.6f, 0.05f, 0}, {0.4f, 0.05f, 0.1f}, {0.2f, 0.22f, 0.26f, 1.0f});
        body.Box({0, 0.05f, side * 0.6f}, {0.1f, 0.05f, 0.4f}, {0.2f, 0.22f, 0.26f, 1.0f});
    }
    AddMeshObject(world, drone, "Body", body, PlainMaterial("drone", 0.4f, 0.5f));
    // The lamp spans -0.16 to -0.08 in height, so it shows below the disc, whose underside is at
    // -0.1.
    MeshBuilder eye("drone lamp");
    eye.Cylinder({0, -0.12f, 0}, {0, 1, 0}, 0.22f, 0.08f, 12, glm::vec4(1.0f), glm::vec4(1.0f));
    AddMeshObject(world, drone, "Lamp", eye, PlainMaterial("drone lamp", 0.3f, 0.0f, {0.4f, 2.2f, 4.0f}));
    auto& light = drone.AddComponent<Light>();
    light.color = {0.4f, 0.7f, 1.0f};
    light.intensity = 2.0f;
    light.range = 8.0f;
}

void AddGround(World& world, SceneObject& parent, float size) {
    constexpr float kField = 40.0f;
    // The division drops any remainder: 2400 gives 60 fields from -1200 to 1200. Pass a multiple
    // of 40, or the fields end short of the collider, which uses the full size.
    const int fields = static_cast<int>(size / kField);
    const float start = -0.5f * static_cast<float>(fields) * kField;
    MeshBuilder mesh("sandbox ground");
    for (int i = 0; i < fields; ++i) {
        for (int j = 0; j < fields; ++j) {
            const float x = start + static_cast<float>(i) * kField;
            const float z = start + static_cast<float>(j) * kField;
            // Adding the two indices makes fields that share an edge differ in colour.
            mesh.Quad({x, 0, z}, {x, 0, z + kField}, {x + kField, 0, z + kField}, {x + kField, 0, z},
                      (i + j) % 2 == 0 ? kFieldLight : kFieldDark);
        }
    }
    SceneObject& ground = AddMeshObject(world, parent, "Ground", mesh, PlainMaterial("grass", 0.95f));
    SceneObject& collider = world.CreateObject("GroundCollider", &ground);
    // The box is 1 high, so lowering it by half puts its top level with the drawn fields.
    collider.GetTransform().SetLocalPosition({0, -0.5f, 0});
    collider.AddComponent<BoxCollider>(glm::vec3(size, 1.0f, size));
}

}  // namespace gf
