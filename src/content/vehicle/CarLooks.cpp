#include "content/vehicle/CarLooks.h"

#include <memory>

#include "content/mesh/MeshBuilder.h"
#include "content/vehicle/CarTuning.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

const glm::vec4 kGlass{0.10f, 0.14f, 0.20f, 1.0f};
const glm::vec4 kTrim{0.06f, 0.06f, 0.07f, 1.0f};
const glm::vec4 kHeadlamp{1.0f, 0.97f, 0.85f, 1.0f};
const glm::vec4 kTaillamp{0.85f, 0.05f, 0.04f, 1.0f};
const glm::vec4 kTyre{0.05f, 0.05f, 0.055f, 1.0f};
const glm::vec4 kRim{0.72f, 0.74f, 0.78f, 1.0f};

MaterialPtr Paint(const char* name, float metallic, float roughness) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->metallic = metallic;
    material->roughness = roughness;
    return material;
}

void Draw(World& world, SceneObject& parent, const char* name, MeshBuilder& mesh, const MaterialPtr& material) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.AddComponent<MeshFilter>(mesh.Finish());
    object.AddComponent<MeshRenderer>(material);
}

void BodyMesh(const CarTuning& tuning, MeshBuilder& mesh) {
    if (tuning.bodyBoxes.empty()) return;
    // The first box is the shell, any further ones the cabin and spoilers.
    const BodyBox& shell = tuning.bodyBoxes.front();
    mesh.Box(shell.center, shell.size * glm::vec3(1.0f, 0.96f, 0.98f), tuning.paint);
    const float front = shell.center.z + shell.size.z * 0.5f;
    const float rear = shell.center.z - shell.size.z * 0.5f;
    const float lampY = shell.center.y + shell.size.y * 0.15f;
    const float lampX = shell.size.x * 0.5f - 0.28f;
    mesh.Box({0, shell.center.y - shell.size.y * 0.35f, front}, {shell.size.x * 0.98f, 0.18f, 0.12f}, kTrim);
    mesh.Box({0, shell.center.y - shell.size.y * 0.35f, rear}, {shell.size.x * 0.98f, 0.18f, 0.12f}, kTrim);
    for (float side : {-1.0f, 1.0f}) {
        mesh.Box({side * lampX, lampY, front + 0.01f}, {0.36f, 0.14f, 0.06f}, kHeadlamp);
        mesh.Box({side * lampX, lampY, rear - 0.01f}, {0.36f, 0.12f, 0.06f}, kTaillamp);
    }
    for (std::size_t i = 1; i < tuning.bodyBoxes.size(); ++i) {
        const BodyBox& cabin = tuning.bodyBoxes[i];
        mesh.Box(cabin.center, cabin.size * glm::vec3(0.92f, 0.9f, 0.9f), kGlass);
        mesh.Box(cabin.center + glm::vec3(0, cabin.size.y * 0.47f, 0), cabin.size * glm::vec3(0.94f, 0.08f, 0.82f),
                 tuning.paint);
    }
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
    for (const BodyKitPart& part : tuning.bodyKit) mesh.Box(part.center, part.size, FinishColor(part.finish, tuning.paint));
}

void WheelMesh(float radius, MeshBuilder& mesh) {
    const float width = radius * 0.62f;
    mesh.Cylinder({}, {1, 0, 0}, radius, width, 18, kTyre, kTyre);
    mesh.Cylinder({}, {1, 0, 0}, radius * 0.62f, width * 1.04f, 10, kRim, kRim);
}

}  // namespace

void AddCarLooks(World& world, SceneObject& car, const CarTuning& tuning) {
    MeshBuilder body("car body");
    BodyMesh(tuning, body);
    BodyKitMesh(tuning, body);
    Draw(world, car, "Paint", body, Paint("car paint", 0.6f, 0.3f));
    const MaterialPtr rubber = Paint("tyre", 0.0f, 0.9f);
    for (const char* wheel : {"WheelFR", "WheelFL", "WheelRR", "WheelRL"}) {
        SceneObject* visible = car.FindChild(wheel);
        if (!visible) continue;
        MeshBuilder mesh("wheel");
        WheelMesh(tuning.wheelSetting.Radius, mesh);
        Draw(world, *visible, "Tyre", mesh, rubber);
    }
}

}  // namespace gf
