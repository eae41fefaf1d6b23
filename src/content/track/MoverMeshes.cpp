/*
 * Adds the shape of a named mover to a mesh that the caller owns. The kind picks one function,
 * which appends coloured boxes and cylinders around the mover's own origin, with z along its
 * length. Nothing here creates objects or materials, and moving the finished mesh is left to
 * others.
 */
#include "content/track/MoverMeshes.h"

#include "content/mesh/MeshBuilder.h"
#include "platform/math/Rotation.h"

namespace gf {
namespace {

constexpr glm::vec4 kGlass{0.20f, 0.28f, 0.38f, 1};
constexpr glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1};

void Boat(MeshBuilder& mesh) {
    constexpr glm::vec4 hull{0.92f, 0.92f, 0.90f, 1};
    mesh.Box({0, 0.6f, -1.0f}, {3.2f, 1.6f, 9.0f}, hull);
    // Turned by 45 degrees, the box points a corner forward: it reaches about z 5.9, while the
    // hull ends at 3.5.
    mesh.Box({0, 0.6f, 4.3f}, {2.2f, 1.4f, 2.4f}, hull, EulerToQuat({0, 45, 0}));  // the bow
    // Slightly wider and longer than the hull, so the red band shows on its outside.
    mesh.Box({0, -0.1f, -1.0f}, {3.25f, 0.3f, 9.05f}, {0.70f, 0.14f, 0.12f, 1});    // boot topping
    mesh.Box({0, 2.1f, -2.0f}, {2.4f, 1.4f, 3.6f}, {0.20f, 0.32f, 0.55f, 1});
    mesh.Box({0, 2.2f, -0.15f}, {2.2f, 0.8f, 0.1f}, kGlass);
    mesh.Cylinder({0, 3.6f, -2.6f}, {0, 1, 0}, 0.1f, 1.6f, 6, kDark, kDark);
}

void Helicopter(MeshBuilder& mesh) {
    constexpr glm::vec4 body{0.85f, 0.20f, 0.12f, 1};
    mesh.Box({0, 1.4f, 0}, {2.2f, 2.0f, 4.2f}, body);
    mesh.Box({0, 1.6f, 1.9f}, {1.9f, 1.3f, 0.8f}, kGlass);
    mesh.Box({0, 1.8f, -4.2f}, {0.5f, 0.6f, 4.5f}, body);                  // tail boom
    mesh.Box({0, 2.5f, -6.2f}, {0.15f, 1.6f, 0.9f}, body);                 // fin
    // Two crossed bars make four blades. They are part of the same mesh as the body, so they
    // cannot turn on their own.
    mesh.Box({0, 2.7f, 0}, {11.0f, 0.08f, 0.4f}, kDark);                   // main rotor
    mesh.Box({0, 2.7f, 0}, {0.4f, 0.08f, 11.0f}, kDark);
    mesh.Cylinder({0, 2.5f, 0}, {0, 1, 0}, 0.25f, 0.5f, 6, kDark, kDark);
    for (float side : {-1.0f, 1.0f}) mesh.Box({side * 0.9f, 0.1f, 0}, {0.12f, 0.12f, 3.6f}, kDark);  // skids
}

void Tram(MeshBuilder& mesh) {
    constexpr glm::vec4 paint{0.95f, 0.78f, 0.12f, 1};
    // Two cars, each 14.6 long and centred 7.6 from the middle, leave a gap of 0.6 between them.
    for (float z : {-7.6f, 7.6f}) {
        mesh.Box({0, 1.9f, z}, {2.6f, 3.0f, 14.6f}, paint);
        mesh.Box({0, 2.4f, z}, {2.65f, 1.1f, 13.8f}, kGlass);  // the window band
        mesh.Box({0, 0.25f, z}, {2.2f, 0.5f, 12.0f}, kDark);
    }
    mesh.Box({0, 3.6f, 0}, {0.1f, 1.0f, 2.4f}, kDark, EulerToQuat({0, 0, 0}));  // pantograph
    mesh.Box({0, 4.1f, 0}, {1.6f, 0.08f, 0.3f}, kDark);
}

void Balloon(MeshBuilder& mesh) {
    // Stacked drums of alternating stripes, a basket on ropes below.
    const glm::vec4 stripes[2] = {{0.90f, 0.25f, 0.20f, 1}, {0.98f, 0.85f, 0.20f, 1}};
    const float radii[] = {2.0f, 4.2f, 5.4f, 5.8f, 5.4f, 4.4f, 2.6f};
    // The step between drums equals their height of 1.6, so they stack without gaps from 5.2 up to
    // 16.4. Seven drums make the first and the last the same colour.
    for (int i = 0; i < 7; ++i) {
        const glm::vec4& c = stripes[i % 2];
        mesh.Cylinder({0, 6.0f + 1.6f * static_cast<float>(i), 0}, {0, 1, 0}, radii[i], 1.6f, 12, c, c);
    }
    mesh.Box({0, 0.6f, 0}, {1.4f, 1.2f, 1.4f}, {0.55f, 0.38f, 0.20f, 1});
    for (float x : {-0.6f, 0.6f}) {
        // The ropes run from 1.0 to 5.4 and so reach 0.2 into both the basket and the lowest drum.
        for (float z : {-0.6f, 0.6f}) mesh.Box({x, 3.2f, z}, {0.05f, 4.4f, 0.05f}, kDark);
    }
}

}  // namespace

// The match is exact and case-sensitive; an unknown kind leaves the mesh as it was, without an
// error.
void AddMoverMesh(const std::string& kind, MeshBuilder& mesh) {
    if (kind == "boat") return Boat(mesh);
    if (kind == "helicopter") return Helicopter(mesh);
    if (kind == "tram") return Tram(mesh);
    if (kind == "balloon") return Balloon(mesh);
}

}  // namespace gf
