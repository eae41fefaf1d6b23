/*
 * Builds a demo world in code: scenery, two cars circling a ring road, a HUD and a player car
 * moved by input. Each car is a parent object with box meshes as local children, so Orbiter and
 * Driver move only the parent. Both components register their state with Observables in OnStart
 * and advance it in OnUpdate. Driver also writes its counts to a status label, which
 * BuildDemoScene creates before the player. Motion is written straight to the transforms; no
 * physics bodies are added.
 */
#include "content/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/math/Noise.h"
#include "platform/observe/Observables.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace gf {
namespace {

constexpr float kPi = 3.14159265f;

// --- Procedural looks for the window build --------------------------------------------

/// Appends a quad facing `normal`: cross(u, v) = -normal keeps the winding clockwise seen
/// from the front.
void AddQuad(Mesh& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 v, glm::vec2 half, glm::vec4 color = glm::vec4(1.0f)) {
    // v must be a unit vector at right angles to normal, since nothing is normalised here; half.x
    // runs along u and half.y along v. For a top face, normal (0, 1, 0) and v (0, 0, 1) give u =
    // (1, 0, 0).
    const glm::vec3 u = glm::cross(normal, v);
    // Taken before the four pushes, so the indices stay right when the mesh already holds other
    // quads.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const glm::vec3 corners[4] = {center - u * half.x - v * half.y, center - u * half.x + v * half.y,
                                  center + u * half.x + v * half.y, center + u * half.x - v * half.y};
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        // This is a quarter of the quad's full size, so one texture unit covers 4 world units on a
        // box of any size: the 600-unit ground runs from 0 to 150.
        mesh.uvs.push_back(uvs[i] * half * 0.5f);
        mesh.colors.push_back(color);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face has its own four vertices, 24 in all, because a corner shared between faces could hold
// only one normal and the edges would shade as if rounded.
MeshPtr BoxMesh(glm::vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    const glm::vec3 h = size * 0.5f;
    AddQuad(*mesh, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, {h.x, h.z});
    AddQuad(*mesh, {0, -h.y, 0}, {0, -1, 0}, {0, 0, 1}, {h.x, h.z});
    AddQuad(*mesh, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, {h.z, h.y});
    AddQuad(*mesh, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {h.z, h.y});
    AddQuad(*mesh, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, {h.x, h.y});
    AddQuad(*mesh, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, {h.x, h.y});
    return mesh;
}

/// A flat ring from `inner` to `outer` metres at height `y`, in one colour.
MeshPtr RingMesh(float inner, float outer, float y, glm::vec4 color) {
    constexpr int kSegments = 160;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "ring";
    // The loop includes kSegments itself, repeating the first pair of points at the end, 322
    // vertices in all. This closes the ring while the texture coordinate runs on instead of
    // jumping back to 0.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        for (float r : {inner, outer}) {
            mesh->positions.push_back({r * std::sin(a), y, r * std::cos(a)});
            mesh->normals.push_back({0, 1, 0});
            mesh->uvs.push_back({r * 0.25f, a * 20.0f});
            mesh->colors.push_back(color);
        }
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        // Vertices come in inner, outer pairs: a and a + 1 belong to this angle, a + 2 and a + 3
        // to the next. The last segment, 159, uses 318 to 321. The winding matches AddQuad, so the
        // ring faces up.
        const std::uint32_t a = i * 2;
        mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return mesh;
}

/// Mottled grass: two octaves of noise over a warm green.
TexturePtr GrassTexture() {
    constexpr int size = 128;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float n = 0.65f * PerlinNoise(x * 0.09f, y * 0.09f) + 0.35f * PerlinNoise(x * 0.31f, y * 0.31f);
            // The noise weights add up to 1, so noise from 0 to 1 gives k from 0.6 to 1.05 and
            // green from 76 to 134. One k for all three channels varies the brightness and keeps
            // the hue.
            const float k = 0.6f + 0.45f * n;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(std::min(255.0f, 86 * k)),
                                     static_cast<std::uint8_t>(std::min(255.0f, 128 * k)),
                                     static_cast<std::uint8_t>(std::min(255.0f, 58 * k)), 255});
        }
    }
    return Texture::Create("grass", size, size, std::move(rgba));
}

// Each call makes a separate material, so callers can change the texture or blend mode of the
// result without affecting other objects.
MaterialPtr MakeMaterial(const char* name, glm::vec4 color, float roughness, float metallic = 0.0f,
                         glm::vec3 emissive = glm::vec3(0.0f)) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    material->roughness = roughness;
    material->metallic = metallic;
    material->emissive = emissive;
    return material;
}

SceneObject& AddMesh(World& world, const char* name, SceneObject* parent, MeshPtr mesh, MaterialPtr material,
                     glm::vec3 position) {
    SceneObject& object = world.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.AddComponent<MeshFilter>(std::move(mesh));
    object.AddComponent<MeshRenderer>(std::move(material));
    return object;
}

/// A small car look: body, cabin, four wheels and glowing tail lights with a red light.
void DressAsCar(World& world, SceneObject& car, glm::vec4 paint) {
    const MaterialPtr body = MakeMaterial("paint", paint, 0.3f, 0.4f);
    const MaterialPtr glass = MakeMaterial("glass", {0.08f, 0.1f, 0.13f, 1.0f}, 0.1f, 0.0f);
    const MaterialPtr tyre = MakeMaterial("tyre", {0.05f, 0.05f, 0.05f, 1.0f}, 0.9f);
    const MaterialPtr tail = MakeMaterial("tail light", {0.5f, 0.02f, 0.02f, 1.0f}, 0.4f, 0.0f, {4.0f, 0.1f, 0.05f});
    // The car's origin is at ground level and its front is +z. The wheels are 0.7 high and centred
    // at 0.35, so they touch y = 0; the body spans 0.35 to 0.95 and the cabin sinks 0.025 into it.
    AddMesh(world, "Body", &car, BoxMesh({1.9f, 0.6f, 4.3f}), body, {0, 0.65f, 0});
    AddMesh(world, "Cabin", &car, BoxMesh({1.6f, 0.55f, 2.1f}), glass, {0, 1.2f, -0.3f});
    for (float x : {-0.9f, 0.9f}) {
        for (float z : {-1.4f, 1.4f}) AddMesh(world, "Wheel", &car, BoxMesh({0.35f, 0.7f, 0.7f}), tyre, {x, 0.35f, z});
        // The body ends at z = -2.15 and the light spans -2.185 to -2.135, so it sticks out
        // slightly instead of being buried in the paint.
        AddMesh(world, "Tail light", &car, BoxMesh({0.4f, 0.14f, 0.05f}), tail, {x * 0.75f, 0.75f, -2.16f});
    }
    SceneObject& glow = world.CreateObject("Brake glow", &car);
    glow.GetTransform().SetLocalPosition({0, 0.8f, -2.6f});
    auto& light = glow.AddComponent<Light>();
    light.color = {1.0f, 0.1f, 0.05f};
    light.intensity = 2.0f;
    light.range = 6.0f;
}

/// Ground, road, a grandstand of crates, lamps with their own lights, smoke, sparks and a beam.
void BuildScenery(World& world) {
    SceneObject& sun = world.CreateObject("Sun light");
    sun.GetTransform().SetEulerAngles({35.0f, 125.0f, 0.0f});
    auto& sunLight = sun.AddComponent<Light>();
    sunLight.type = LightType::Directional;
    sunLight.color = {1.0f, 0.93f, 0.82f};

    SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag(Camera::kMainCameraTag);
    camera.GetTransform().SetPosition({-26.0f, 7.0f, -66.0f});
    // LookAt aims from the current position, so the camera has to be moved first.
    camera.GetTransform().LookAt({2.0f, 0.0f, -30.0f});
    camera.AddComponent<Camera>().SetFieldOfView(50.0f);

    auto grass = MakeMaterial("grass", glm::vec4(1.0f), 0.95f);
    grass->texture = GrassTexture();
    // The slab's top is at y = 0. The road lies at 0.02 and the lines at 0.04, because surfaces in
    // one plane would flicker as they compete for depth.
    AddMesh(world, "Ground", nullptr, BoxMesh({600.0f, 0.2f, 600.0f}), grass, {0, -0.1f, 0});
    const MaterialPtr asphalt = MakeMaterial("asphalt", {0.2f, 0.2f, 0.22f, 1.0f}, 0.75f);
    const MaterialPtr paint = MakeMaterial("paint", {0.92f, 0.92f, 0.9f, 1.0f}, 0.6f);
    AddMesh(world, "Road", nullptr, RingMesh(46.0f, 59.0f, 0.02f, glm::vec4(1.0f)), asphalt, {0, 0, 0});
    AddMesh(world, "Inner line", nullptr, RingMesh(46.4f, 46.8f, 0.04f, glm::vec4(1.0f)), paint, {0, 0, 0});
    AddMesh(world, "Outer line", nullptr, RingMesh(58.2f, 58.6f, 0.04f, glm::vec4(1.0f)), paint, {0, 0, 0});

    const MaterialPtr crate = MakeMaterial("crate", {0.62f, 0.42f, 0.22f, 1.0f}, 0.8f);
    const MaterialPtr concrete = MakeMaterial("concrete", {0.5f, 0.5f, 0.52f, 1.0f}, 0.85f);
    const MaterialPtr steel = MakeMaterial("steel", {0.75f, 0.77f, 0.8f, 1.0f}, 0.35f, 0.9f);
    for (int i = 0; i < 9; ++i) {
        const float x = -16.0f + 4.0f * static_cast<float>(i);
        // Neighbouring centres are at least 4 apart, more than the 3.39 diagonal of a 2.4 crate,
        // so no two crates meet at any rotation.
        AddMesh(world, "Crate", nullptr, BoxMesh(glm::vec3(2.4f)), crate, {x, 1.2f, -20.0f + (i % 3) * 1.5f})
            .GetTransform().SetEulerAngles({0, static_cast<float>(i) * 17.0f, 0});
    }
    AddMesh(world, "Stand", nullptr, BoxMesh({40.0f, 6.0f, 8.0f}), concrete, {0, 3.0f, 75.0f});
    AddMesh(world, "Tower", nullptr, BoxMesh({6.0f, 24.0f, 6.0f}), concrete, {30.0f, 12.0f, 10.0f});
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f + 0.87f;
        const glm::vec3 base{62.5f * std::sin(a), 0.0f, 62.5f * std::cos(a)};
        AddMesh(world, "Lamp post", nullptr, BoxMesh({0.3f, 7.0f, 0.3f}), steel, base + glm::vec3(0, 3.5f, 0));
        SceneObject& lamp = AddMesh(world, "Lamp", nullptr, BoxMesh({0.8f, 0.25f, 0.8f}),
                                    MakeMaterial("lamp", glm::vec4(1.0f), 0.5f, 0.0f, {6.0f, 5.0f, 3.5f}),
                                    base + glm::vec3(0, 7.1f, 0));
        auto& light = lamp.AddComponent<Light>();
        light.color = {1.0f, 0.85f, 0.6f};
        light.intensity = 1.5f;
        light.range = 14.0f;
    }

    SceneObject& smoke = world.CreateObject("Smoke");
    smoke.GetTransform().SetPosition({8.0f, 0.5f, -18.0f});
    smoke.GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& smokeSystem = smoke.AddComponent<ParticleSystem>();
    smokeSystem.main.startColor = {0.55f, 0.55f, 0.58f, 0.35f};
    smokeSystem.main.startSize = 3.0f;
    smokeSystem.main.startSpeed = 2.0f;
    smokeSystem.main.startLifetime = 4.0f;
    // At 12 particles a second living 4 seconds each, about 48 are alive at once; the sparks below
    // settle at about 72.
    smokeSystem.emission.rateOverTime = 12.0f;
    smokeSystem.shape.radius = 0.6f;

    SceneObject& sparks = world.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({-8.0f, 0.6f, -18.0f});
    sparks.GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& sparkSystem = sparks.AddComponent<ParticleSystem>();
    sparkSystem.main.startColor = {1.0f, 0.55f, 0.15f, 1.0f};
    sparkSystem.main.startSize = 0.25f;
    sparkSystem.main.startSpeed = 7.0f;
    sparkSystem.main.startLifetime = 0.9f;
    sparkSystem.main.gravityModifier = 1.0f;
    sparkSystem.emission.rateOverTime = 80.0f;
    sparkSystem.material = MakeMaterial("spark", glm::vec4(1.0f), 1.0f);
    sparkSystem.material->blend = BlendMode::Additive;

    SceneObject& beam = world.CreateObject("Beam");
    auto& line = beam.AddComponent<LineRenderer>();
    line.positions = {{-12.0f, 2.5f, -24.0f}, {12.0f, 2.5f, -24.0f}};
    line.startWidth = line.endWidth = 0.25f;
    line.startColor = {0.3f, 0.8f, 1.0f, 1.0f};
    line.endColor = {0.3f, 0.8f, 1.0f, 0.2f};
    line.material = MakeMaterial("beam", glm::vec4(1.0f), 1.0f);
    line.material->blend = BlendMode::Additive;
}

/// A rounded panel with a caption, a filling bar and a round button in the corner.
void BuildHud(World& world, SceneObject& canvas) {
    SceneObject& panel = world.CreateObject("Panel", &canvas);
    auto& panelRect = panel.AddComponent<UiRect>();
    panelRect.anchorMin = panelRect.anchorMax = panelRect.pivot = {0.0f, 0.0f};
    panelRect.anchoredPosition = {24.0f, 24.0f};
    panelRect.sizeDelta = {300.0f, 70.0f};
    panel.AddComponent<Image>().color = {0.05f, 0.07f, 0.1f, 0.6f};
    SceneObject& bar = world.CreateObject("Laps", &panel);
    auto& barRect = bar.AddComponent<UiRect>();
    barRect.anchorMin = {0.05f, 0.15f};
    barRect.anchorMax = {0.95f, 0.4f};
    // With the anchors apart, the rectangle follows the panel and sizeDelta only adds to that
    // span. Zero leaves 270 by 17.5 of the 300 by 70 panel, below the caption's band.
    barRect.sizeDelta = {0.0f, 0.0f};
    bar.AddComponent<Slider>().SetValue(0.6f);
    SceneObject& caption = world.CreateObject("Caption", &panel);
    auto& captionRect = caption.AddComponent<UiRect>();
    captionRect.anchorMin = {0.05f, 0.45f};
    captionRect.anchorMax = {0.95f, 0.95f};
    captionRect.sizeDelta = {0.0f, 0.0f};
    auto& captionText = caption.AddComponent<Text>();
    captionText.text = "Gridfire demo";
    captionText.fontSize = 22;
    captionText.alignment = TextAlignment::MiddleLeft;

    SceneObject& jump = world.CreateObject("Jump", &canvas);
    auto& jumpRect = jump.AddComponent<UiRect>();
    jumpRect.anchorMin = jumpRect.anchorMax = jumpRect.pivot = {1.0f, 0.0f};
    jumpRect.anchoredPosition = {-32.0f, 32.0f};
    jumpRect.sizeDelta = {110.0f, 110.0f};
    auto& face = jump.AddComponent<Image>();
    face.sprite = "button_round";
    face.color = {0.9f, 0.25f, 0.2f, 0.85f};
    SceneObject& arrow = world.CreateObject("Arrow", &jump);
    auto& arrowRect = arrow.AddComponent<UiRect>();
    arrowRect.sizeDelta = {40.0f, 40.0f};
    auto& arrowImage = arrow.AddComponent<Image>();
    arrowImage.sprite = "arrow_up";
    // The arrow lies on top of the round face; if it caught pointers, a press in the middle of the
    // button would not reach the face.
    arrowImage.catchesPointers = false;
}

/// Drives its object round a circle and counts the laps it completes.
class Orbiter : public Component {
public:
    Orbiter(float radius, float degreesPerSecond) : radius_(radius), speed_(degreesPerSecond) {}

    void OnStart() override {
        // Without the service the object still circles. The callbacks read the members when
        // called, so the component must still exist then. The object's name is part of the key, as
        // in demo/Car A/laps, so two orbiters need different names.
        if (auto* observables = GetWorld().GetService<Observables>()) {
            const std::string prefix = "demo/" + Object().Name() + "/";
            observables->Register(*this, prefix + "laps", [this] { return ObservedValue(laps_); });
            observables->Register(*this, prefix + "angle", [this] { return ObservedValue(double(angle_)); });
        }
    }

    void OnUpdate() override {
        angle_ += speed_ * GetWorld().GetTime().DeltaTime();
        // A long frame may cover more than one turn: from 800 degrees the loop counts two laps and
        // leaves 80. Keeping the remainder avoids a jump in position. Laps are counted only for a
        // positive speed.
        while (angle_ >= 360.0f) {
            angle_ -= 360.0f;
            ++laps_;
        }
        const float radians = angle_ * 3.14159265f / 180.0f;
        GetTransform().SetLocalPosition({radius_ * std::sin(radians), 0.0f, radius_ * std::cos(radians)});
        // Angle 0 is on the +z axis and the motion there is towards +x, so a yaw of the angle plus
        // 90 degrees points the front along the circle.
        GetTransform().SetLocalEulerAngles({0.0f, angle_ + 90.0f, 0.0f});
    }

private:
    float radius_;
    float speed_;
    float angle_ = 0.0f;
    int laps_ = 0;
};

/// Moves its object with the "Horizontal" and "Vertical" axes and counts "Jump" presses and
/// pointer touches, so recorded input visibly changes the run.
class Driver : public Component {
public:
    static constexpr float kSpeed = 10.0f;

    void OnStart() override {
        if (auto* observables = GetWorld().GetService<Observables>()) {
            observables->Register(*this, "demo/Player/x", [this] { return ObservedValue(double(GetTransform().Position().x)); });
            observables->Register(*this, "demo/Player/z", [this] { return ObservedValue(double(GetTransform().Position().z)); });
            observables->Register(*this, "demo/Player/jumps", [this] { return ObservedValue(jumps_); });
            observables->Register(*this, "demo/Player/touches", [this] { return ObservedValue(touches_); });
        }
    }

    void OnUpdate() override {
        const Input* input = GetWorld().GetService<Input>();
        // Without an Input service nothing moves, and the status text stays as it was.
        if (!input) return;
        const float step = kSpeed * GetWorld().GetTime().DeltaTime();
        // World space keeps the directions fixed whichever way the object is turned. The axes add
        // up separately, so with both at 1 the speed is about 14.1, not 10.
        GetTransform().Translate({input->GetAxis("Horizontal") * step, 0.0f, input->GetAxis("Vertical") * step},
                                 Space::World);
        if (input->GetButtonDown("Jump")) ++jumps_;
        for (int i = 0; i < input->PointerCount(); ++i) {
            if (input->GetPointer(i).phase == PointerPhase::Began) ++touches_;
        }
        if (status) status->text = "jumps " + std::to_string(jumps_) + ", touches " + std::to_string(touches_);
    }

    // Optional label for the counts, set by BuildDemoScene; while it is empty, counting goes on
    // without the text.
    Ref<Text> status;

private:
    int jumps_ = 0;
    int touches_ = 0;
};

}  // namespace

void BuildDemoScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    world.CreateObject("Sun");
    BuildScenery(world);
    SceneObject& carA = world.CreateObject("Car A");
    // A lap takes 5 seconds at 72 degrees a second, and 6 for Car B at 60. Both start at angle 0,
    // so Car A, gaining 12 degrees a second, draws level every 30 seconds; the different radii
    // keep them apart as it passes.
    carA.AddComponent<Orbiter>(50.0f, 72.0f);
    DressAsCar(world, carA, {0.85f, 0.08f, 0.06f, 1.0f});
    SceneObject& carB = world.CreateObject("Car B");
    carB.AddComponent<Orbiter>(55.0f, 60.0f);
    DressAsCar(world, carB, {0.1f, 0.3f, 0.85f, 1.0f});
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    BuildHud(world, canvas);
    SceneObject& label = world.CreateObject("Status", &canvas);
    auto& rect = label.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {24.0f, -16.0f};
    rect.sizeDelta = {400.0f, 40.0f};
    auto& status = label.AddComponent<Text>();
    status.fontSize = 24;
    SceneObject& player = world.CreateObject("Player");
    player.AddComponent<Driver>().status = Ref<Text>(status);
    DressAsCar(world, player, {0.95f, 0.7f, 0.1f, 1.0f});
}

}  // namespace gf
