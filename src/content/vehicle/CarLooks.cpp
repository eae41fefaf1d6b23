#include "content/vehicle/CarLooks.h"

#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "content/mesh/MeshBuilder.h"
#include "content/vehicle/CarBodyMesh.h"
#include "content/mesh/MeshObject.h"
#include "content/vehicle/CarTuning.h"
#include "platform/scene/World.h"
#include "sandbox/AssignRotation.h"
#include "vehicle/LampGlow.h"

namespace gf {
namespace {

const glm::vec4 kGlass{0.10f, 0.14f, 0.20f, 1.0f};
const glm::vec4 kTrim{0.06f, 0.06f, 0.07f, 1.0f};
const glm::vec4 kHeadlamp{1.0f, 0.97f, 0.85f, 1.0f};
const glm::vec4 kTaillamp{0.85f, 0.05f, 0.04f, 1.0f};
const glm::vec4 kTyre{0.05f, 0.05f, 0.055f, 1.0f};
const glm::vec4 kRim{0.72f, 0.74f, 0.78f, 1.0f};

constexpr int kHubCapSpokes = 5;

/// What a lamp's lens gives off when its light is off, and what it adds at full brightness.
struct LampGlowColors {
    glm::vec3 dim;
    glm::vec3 lit;
};

const BodyFinish kFinish{kGlass, kTrim, kRim};

/// A lamp pair's lenses as their own object and material, glowing with `light` when given.
void AddLampPair(World& world, SceneObject& car, const char* name, const glm::vec3& spot, const glm::vec3& size,
                 const glm::vec4& color, const LampGlowColors& glow, const char* lightName) {
    MeshBuilder mesh(name, world.Context().Drawn());
    for (float side : {-1.0f, 1.0f}) mesh.Box({side * spot.x, spot.y, spot.z}, size, color);
    const MaterialPtr lens = PlainMaterial(name, 0.2f, 0.0f, glow.dim);
    SceneObject& lamps = AddMeshObject(world, car, name, mesh, lens);
    auto& lampGlow = lamps.AddComponent<LampGlow>();
    lampGlow.lens = lens;
    lampGlow.dim = glow.dim;
    lampGlow.lit = glow.lit;
    if (SceneObject* light = lightName ? car.FindChild(lightName) : nullptr) lampGlow.light = light->GetComponent<Light>();
}

void AddLamps(World& world, SceneObject& car, const LampSpots& spots) {
    AddLampPair(world, car, "Headlamps", spots.head, {0.36f, 0.1f, 0.05f}, kHeadlamp, {{0.9f, 0.85f, 0.7f}, {}},
                nullptr);
    AddLampPair(world, car, "TailLamps", spots.tail, {0.32f, 0.1f, 0.05f}, kTaillamp,
                {{0.18f, 0.01f, 0.0f}, {1.6f, 0.05f, 0.02f}}, "BrakeLightR");
    const glm::vec3 reverse{spots.tail.x - 0.23f, spots.tail.y, spots.tail.z};
    AddLampPair(world, car, "ReverseLamps", reverse, {0.1f, 0.08f, 0.04f}, kHeadlamp, {{}, {1.2f, 1.2f, 1.1f}},
                "ReverseLightR");
}

glm::vec4 FinishColor(BodyKitPart::Finish finish, const glm::vec4& paint) {
    switch (finish) {
        case BodyKitPart::Finish::Trim: return kTrim;
        case BodyKitPart::Finish::Chrome: return kRim;
        case BodyKitPart::Finish::Glass: return kGlass;
        case BodyKitPart::Finish::Lamp: return kHeadlamp;
        case BodyKitPart::Finish::Paint: break;
    }
    return paint;
}

void BodyKitMesh(const CarTuning& tuning, MeshBuilder& mesh) {
    for (const BodyKitPart& part : tuning.bodyKit)
        mesh.Box(part.center, part.size, FinishColor(part.finish, tuning.paint));
}

void WheelMesh(float radius, MeshBuilder& mesh) {
    const float width = radius * 0.62f;
    mesh.Cylinder({}, {1, 0, 0}, radius, width, 18, kTyre, kTyre);
    mesh.Cylinder({}, {1, 0, 0}, radius * 0.62f, width * 1.04f, 10, kRim, kRim);
}

/// Spokes and a boss on the wheel's outer face (`side` +1 for the right wheels), so a
/// turning wheel shows it turns.
void HubCapMesh(float radius, float side, MeshBuilder& mesh) {
    const float face = side * (radius * 0.62f * 0.52f + 0.015f);
    mesh.Cylinder({face, 0, 0}, {1, 0, 0}, radius * 0.16f, 0.03f, 10, kTrim, kTrim);
    for (int i = 0; i < kHubCapSpokes; ++i) {
        const float turn = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kHubCapSpokes;
        const glm::quat spin = glm::angleAxis(turn, glm::vec3(1, 0, 0));
        mesh.Box({face, 0, 0}, {0.025f, radius * 1.1f, radius * 0.1f}, kTrim, spin);
    }
}

/// A hub cap beside the wheel on the car body that takes the wheel's turn every frame (in a run
/// that is drawn: otherwise no one would see it turn).
void AddHubCap(World& world, SceneObject& car, SceneObject& wheel, float radius, const MaterialPtr& material) {
    MeshBuilder mesh("hub cap", world.Context().Drawn());
    HubCapMesh(radius, wheel.GetTransform().LocalPosition().x < 0.0f ? -1.0f : 1.0f, mesh);
    SceneObject& cap = AddMeshObject(world, car, wheel.Name() + "HubCap", mesh, material);
    cap.GetTransform().SetLocalPosition(wheel.GetTransform().LocalPosition());
    if (world.Context().Drawn()) cap.AddComponent<AssignRotation>().tyre = wheel;
}

}  // namespace

void AddCarLooks(World& world, SceneObject& car, const CarTuning& tuning) {
    // A run that is never drawn builds no vertices (the filters would let them go at once).
    const bool drawn = world.Context().Drawn();
    MeshBuilder body("car body", drawn);
    const LampSpots lamps = CarBodyMesh(tuning, kFinish, body);
    BodyKitMesh(tuning, body);
    AddMeshObject(world, car, "Paint", body, PlainMaterial("car paint", 0.3f, 0.6f));
    AddLamps(world, car, lamps);
    const MaterialPtr rubber = PlainMaterial("tyre", 0.9f);
    const MaterialPtr trim = PlainMaterial("hub cap", 0.35f, 0.7f);
    for (const char* wheel : {"WheelFR", "WheelFL", "WheelRR", "WheelRL"}) {
        SceneObject* visible = car.FindChild(wheel);
        if (!visible) continue;
        MeshBuilder mesh("wheel", drawn);
        WheelMesh(tuning.wheelSetting.Radius, mesh);
        AddMeshObject(world, *visible, "Tyre", mesh, rubber);
        AddHubCap(world, car, *visible, tuning.wheelSetting.Radius, trim);
    }
}

}  // namespace gf
