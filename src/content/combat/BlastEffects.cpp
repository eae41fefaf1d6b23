#include "content/combat/BlastEffects.h"

#include "core/CombatLayers.h"
#include "combat/FadingLight.h"
#include "content/mesh/MeshBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr glm::vec3 kDebrisSize{0.03f, 0.02f, 0.04f};

/// One burst layer of a blast, at scale 1.
struct BurstLayer {
    const char* name;
    bool glows;
    int count;
    float speed;        ///< fastest start speed, m/s
    float size;         ///< largest start size, m
    float lifetime;     ///< longest life, s
    float endSize;      ///< size at the end of life, times the start size
    glm::vec4 color;
    glm::vec4 endColor; ///< colour at the end of life, times the start colour
    float drag;
    float gravity;      ///< negative rises
    float radius;       ///< of the ball the particles start in
};

const BurstLayer kBlastLayers[] = {
    // A white-hot ball that swells and is gone in a third of a second.
    {"Core", true, 14, 3.0f, 2.4f, 0.35f, 2.2f, {1.0f, 0.85f, 0.55f, 1.0f}, {1.0f, 0.5f, 0.2f, 0.0f}, 2.0f, 0.0f, 0.5f},
    // Orange flames rolling outwards, slowed by the air, lifting as they cool.
    {"Flames", true, 36, 8.0f, 1.6f, 0.9f, 2.4f, {1.0f, 0.42f, 0.08f, 0.9f}, {0.5f, 0.25f, 0.2f, 0.0f}, 2.5f, -0.15f, 0.6f},
    // Dark smoke that spreads, greys and thins over a few seconds.
    {"Smoke", false, 26, 4.0f, 2.2f, 2.8f, 3.2f, {0.14f, 0.12f, 0.11f, 0.8f}, {1.6f, 1.6f, 1.6f, 0.0f}, 1.4f, -0.08f, 0.8f},
    // Hot sparks flung far, falling back.
    {"Sparks", true, 40, 17.0f, 0.16f, 1.0f, 0.5f, {1.0f, 0.78f, 0.4f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}, 0.6f, 1.2f, 0.3f},
};

ParticleSystem& AddLayer(SceneObject& holder, const BurstLayer& layer, float scale) {
    auto& particles = holder.AddComponent<ParticleSystem>();
    particles.emission.rateOverTime = 0.0f;
    particles.emission.burst = layer.count;
    particles.main.startSpeed = layer.speed * scale;
    particles.main.startSpeedRandom = 0.7f;
    particles.main.startSize = layer.size * scale;
    particles.main.startSizeRandom = 0.4f;
    particles.main.startLifetime = layer.lifetime;
    particles.main.startLifetimeRandom = 0.4f;
    particles.main.startColor = layer.color;
    particles.main.gravityModifier = layer.gravity;
    particles.shape.type = ParticleShapeType::Sphere;
    particles.shape.radius = layer.radius * scale;
    particles.overLifetime = {layer.endSize, layer.endColor, layer.drag};
    if (layer.glows) particles.material = GlowMaterial();
    return particles;
}

void AddFlash(SceneObject& holder, const glm::vec3& color, float intensity, float range, float seconds) {
    auto& light = holder.AddComponent<Light>();
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    holder.AddComponent<FadingLight>().seconds = seconds;
}

}  // namespace

MaterialPtr GlowMaterial() {
    static const MaterialPtr glow = [] {
        auto material = std::make_shared<Material>();
        material->name = "glow";
        material->blend = BlendMode::Additive;
        return material;
    }();
    return glow;
}

void AddSparkBurst(SceneObject& root, const glm::vec4& color, int count, float speed, float size, float lightRange) {
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.emission.rateOverTime = 0.0f;
    particles.emission.burst = count;
    particles.main.startColor = color;
    particles.main.startSpeed = speed;
    particles.main.startSpeedRandom = 0.6f;
    particles.main.startSize = size;
    particles.main.startLifetime = 0.5f;
    particles.main.startLifetimeRandom = 0.5f;
    particles.main.gravityModifier = 0.5f;
    particles.shape.angle = 60.0f;
    particles.shape.radius = 0.1f;
    particles.overLifetime = {0.3f, {1.0f, 0.6f, 0.3f, 0.0f}, 1.0f};
    particles.material = GlowMaterial();
    AddFlash(root, glm::vec3(color), 4.0f, lightRange, 0.25f);
}

void AddBlast(SceneObject& root, float scale) {
    World& world = root.GetWorld();
    for (const BurstLayer& layer : kBlastLayers) AddLayer(world.CreateObject(layer.name, &root), layer, scale);
    AddFlash(root, {1.0f, 0.55f, 0.2f}, 10.0f, 14.0f * scale, 0.7f);
}

void AddWreckFire(SceneObject& wreck) {
    auto& smoke = wreck.AddComponent<ParticleSystem>();
    smoke.emission.rateOverTime = 25.0f;
    smoke.main.startColor = {0.12f, 0.11f, 0.1f, 0.8f};
    smoke.main.startSize = 1.0f;
    smoke.main.startSizeRandom = 0.3f;
    smoke.main.startSpeed = 3.0f;
    smoke.main.startSpeedRandom = 0.4f;
    smoke.main.startLifetime = 2.5f;
    smoke.main.startLifetimeRandom = 0.3f;
    smoke.shape.angle = 15.0f;
    smoke.overLifetime = {3.5f, {1.8f, 1.8f, 1.8f, 0.0f}, 0.3f};
    auto& fire = wreck.GetWorld().CreateObject("Fire", &wreck).AddComponent<ParticleSystem>();
    fire.emission.rateOverTime = 40.0f;
    fire.main.startColor = {1.0f, 0.45f, 0.08f, 0.9f};
    fire.main.startSize = 0.9f;
    fire.main.startSizeRandom = 0.4f;
    fire.main.startSpeed = 2.5f;
    fire.main.startSpeedRandom = 0.5f;
    fire.main.startLifetime = 0.6f;
    fire.main.startLifetimeRandom = 0.4f;
    fire.overLifetime = {0.4f, {0.7f, 0.3f, 0.2f, 0.0f}, 0.0f};
    fire.material = GlowMaterial();
}

std::shared_ptr<const Template> DebrisTemplate() {
    MeshBuilder builder("debris");
    builder.Box({0, 0, 0}, kDebrisSize, {0.15f, 0.14f, 0.13f, 1.0f});
    MeshPtr mesh = builder.Finish();
    auto material = std::make_shared<Material>();
    material->name = "debris";
    material->emissive = {0.4f, 0.1f, 0.0f};
    return std::make_shared<Template>(Template{"Debris", "Untagged", [mesh, material](SceneObject& root) {
        root.AddComponent<MeshFilter>(mesh);
        root.AddComponent<MeshRenderer>(material);
        root.SetLayer(combat_layers::kDebris);
        auto& body = root.AddComponent<RigidBody>();
        body.SetMass(2.0f);
        root.AddComponent<BoxCollider>(kDebrisSize);
    }});
}

}  // namespace gf
