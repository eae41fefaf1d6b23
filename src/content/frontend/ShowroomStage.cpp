/*
 * Fills a world with the showroom's scenery and the cars the player can look at. The studio,
 * lights and camera are fixed, while the cars hang under a deck on the turntable object, whose
 * Car_selection_Control is returned for the screen to use. Coloured shapes are gathered in a
 * MeshBuilder, then Draw turns them into an object with one material. The floor's top is at y = 0
 * and the turntable's axis is at the origin, and the other positions are chosen around these two.
 */
#include "content/frontend/ShowroomStage.h"

#include <string>

#include "content/mesh/MeshBuilder.h"
#include "content/race/GameplayScene.h"
#include "content/vehicle/CarTuningLoader.h"
#include "content/vehicle/DisplayCar.h"
#include "frontend/CarSelectionControl.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr float kTurntableRadius = 3.2f;
constexpr float kTurntableHeight = 0.18f;
/// Degrees per second: a full turn in about half a minute.
constexpr int kTurntableSpeed = 12;

// Sets no colour, since the shapes carry their own. With the default emissive of zero the surface
// gives off no light of its own.
MaterialPtr Surface(const char* name, float metallic, float roughness, glm::vec3 emissive = glm::vec3(0.0f)) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->metallic = metallic;
    material->roughness = roughness;
    material->emissive = emissive;
    return material;
}

// Finishes the mesh, so every shape has to be in the builder before this call. Without a parent
// the object is created at the top level of the world.
SceneObject& Draw(World& world, const char* name, MeshBuilder& mesh, const MaterialPtr& material,
                  SceneObject* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, parent);
    object.AddComponent<MeshFilter>(mesh.Finish());
    object.AddComponent<MeshRenderer>(material);
    return object;
}

// Floor, walls and a row of glowing strips along the back wall.
void BuildStudio(World& world) {
    SceneObject& studio = world.CreateObject("Studio");
    MeshBuilder room("studio");
    const glm::vec4 floor{0.06f, 0.065f, 0.08f, 1.0f};
    const glm::vec4 wall{0.08f, 0.085f, 0.11f, 1.0f};
    // Centre and size: 0.1 thick around y = -0.05, so the top face lies exactly at y = 0.
    room.Box({0, -0.05f, 0}, {60, 0.1f, 60}, floor);
    room.Box({0, 6, -12}, {60, 12, 0.2f}, wall);
    room.Box({-18, 6, 0}, {0.2f, 12, 60}, wall);
    room.Box({18, 6, 0}, {0.2f, 12, 60}, wall);
    Draw(world, "Room", room, Surface("studio", 0.0f, 0.85f), &studio);

    MeshBuilder strips("light strips");
    for (int i = -3; i <= 3; ++i) {
        // Seven strips from x = -12 to 12, 4 apart. The back wall's front face is at z = -11.9 and
        // a strip's back at -11.875, so the strips stand just clear of the wall and do not flicker
        // against it.
        strips.Box({static_cast<float>(i) * 4.0f, 3.2f, -11.85f}, {0.25f, 5.0f, 0.05f}, {1.0f, 0.62f, 0.25f, 1.0f});
    }
    Draw(world, "Strips", strips, Surface("light strip", 0.0f, 0.5f, {0.9f, 0.55f, 0.2f}), &studio);
}

void AddLight(World& world, const char* name, LightType type, glm::vec3 position, glm::vec3 aimAt, glm::vec3 color,
              float intensity, float range, float spotAngle = 30.0f) {
    SceneObject& object = world.CreateObject(name);
    // The aim point must differ from the position, because a zero vector cannot be normalized and
    // would give a broken rotation.
    object.GetTransform().SetPositionAndRotation(position, LookRotation(glm::normalize(aimAt - position)));
    auto& light = object.AddComponent<Light>();
    light.type = type;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    light.spotAngle = spotAngle;
}

void BuildLights(World& world) {
    // A low, warm key light stands in for the sun: it sets the room's ambient and casts the
    // cars' shadows onto the turntable.
    AddLight(world, "Key", LightType::Directional, {4, 8, 6}, {0, 0, 0}, {1.0f, 0.93f, 0.84f}, 1.0f, 0.0f);
    AddLight(world, "Spot left", LightType::Spot, {-4.5f, 6, 3}, {0, 0.4f, 0}, {1.0f, 0.96f, 0.9f}, 4.0f, 16.0f, 50.0f);
    AddLight(world, "Spot right", LightType::Spot, {4.5f, 6, 3}, {0, 0.4f, 0}, {1.0f, 0.96f, 0.9f}, 4.0f, 16.0f, 50.0f);
    // Shines from behind the cars towards the camera's side, so its cool light catches their
    // edges.
    AddLight(world, "Rim", LightType::Spot, {0, 5, -6}, {0, 0.6f, 0}, {0.55f, 0.7f, 1.0f}, 7.0f, 14.0f, 60.0f);
    // A warm point light just in front of the strips, which makes them seem to light the room. A
    // point light shines all round, so the aim point merely gives AddLight a valid direction.
    AddLight(world, "Glow", LightType::Point, {0, 3, -10.5f}, {0, 3, 0}, {1.0f, 0.6f, 0.25f}, 2.0f, 10.0f);
}

void BuildCamera(World& world) {
    SceneObject& object = world.CreateObject("Showroom Camera");
    object.SetTag(Camera::kMainCameraTag);
    const glm::vec3 eye{0.0f, 2.1f, 6.6f};
    const glm::vec3 target{0.0f, 0.45f, 0.0f};
    // Looks slightly down: 1.65 of drop over 6.6 of distance is about 14 degrees.
    object.GetTransform().SetPositionAndRotation(eye, LookRotation(glm::normalize(target - eye)));
    auto& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(42.0f);
}

}  // namespace

Car_selection_Control& BuildShowroomStage(World& world) {
    BuildStudio(world);
    BuildLights(world);
    BuildCamera(world);

    MeshBuilder plinth("turntable");
    plinth.Cylinder({0, kTurntableHeight * 0.5f, 0}, {0, 1, 0}, kTurntableRadius, kTurntableHeight, 48,
                    {0.14f, 0.145f, 0.16f, 1.0f}, {0.17f, 0.175f, 0.19f, 1.0f});
    // The glowing-coloured band: 0.08 wider than the plinth and 0.108 high around the same centre,
    // so it shows on the side from y = 0.036 to 0.144 and leaves the top face free.
    plinth.Cylinder({0, kTurntableHeight * 0.5f, 0}, {0, 1, 0}, kTurntableRadius + 0.08f, kTurntableHeight * 0.6f, 48,
                    {0.95f, 0.6f, 0.2f, 1.0f}, {0.95f, 0.6f, 0.2f, 1.0f});
    Draw(world, "Plinth", plinth, Surface("turntable", 0.7f, 0.35f));

    // Separate from the plinth, so turning this object moves the deck and the cars while the
    // plinth stands still.
    SceneObject& turntable = world.CreateObject("Turntable");
    auto& control = turntable.AddComponent<Car_selection_Control>();
    control.Rotation_Factor = kTurntableSpeed;
    // Three quarters on, so the car's nose and flank face the camera.
    turntable.GetTransform().SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    SceneObject& deck = world.CreateObject("Deck", &turntable);
    // Raised to the plinth's top, so a car built at the deck's origin stands on the surface.
    deck.GetTransform().SetLocalPosition({0.0f, kTurntableHeight, 0.0f});
    for (int i = 0; i < Car_selection_Control::kCarCount; ++i) {
        const CarTuning tuning = LoadNamedCar(gameplay::PlayerCarFile(i)).tuning;
        SceneObject& car = BuildDisplayCar(world, tuning, gameplay::PlayerCarName(i), &deck);
        // The cars all share one spot on the deck, so they start hidden and the control has to
        // show the chosen one.
        car.SetActive(false);
        control.Cars.emplace_back(car);
    }
    return control;
}

}  // namespace gf
