/*
 * Assembles explosions, impact sparks, wreck fires and debris from particle systems, lights and
 * physics components. Blasts and spark bursts emit once and pair their particles with a fading
 * light, while a wreck fire emits continuously. A blast gives each layer a child object of its
 * own, built from a table of values at scale 1. The glowing parts share a single additive
 * material. Debris is returned as a template whose build function sets up each shard.
 */
#include "content/combat/BlastEffects.h"

#include "combat/FadingLight.h"
#include "content/mesh/MeshBuilder.h"
#include "core/CombatLayers.h"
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

// Feeds both the shard's mesh and its collider, so the two change together.
constexpr glm::vec3 kDebrisSize{0.03f, 0.02f, 0.04f};

/// One burst layer of a blast, at scale 1.
struct BurstLayer {
    // Entries in the table below are filled by position, so adding or moving a field here means
    // changing each row to match.
    const char* name;
    bool glows;
    int count;
    float speed;     ///< fastest start speed, m/s
    float size;      ///< largest start size, m
    float lifetime;  ///< longest life, s
    float endSize;   ///< size at the end of life, times the start size
    glm::vec4 color;
    glm::vec4 endColor;  ///< colour at the end of life, times the start colour
    float drag;
    float gravity;  ///< negative rises
    float radius;   ///< of the ball the particles start in
};

// End colours multiply the start colours. Their alpha of 0 makes each layer fade out completely,
// and the smoke's 1.6 lightens it: 0.14 red ends at about 0.22.
const BurstLayer kBlastLayers[] = {
    // A white-hot ball that swells and is gone in a third of a second.
    {"Core", true, 14, 3.0f, 2.4f, 0.35f, 2.2f, {1.0f, 0.85f, 0.55f, 1.0f}, {1.0f, 0.5f, 0.2f, 0.0f}, 2.0f, 0.0f, 0.5f},
    // Orange flames rolling outwards, slowed by the air, lifting as they cool.
    {"Flames",
     true,
     36,
     8.0f,
     1.6f,
     0.9f,
     2.4f,
     {1.0f, 0.42f, 0.08f, 0.9f},
     {0.5f, 0.25f, 0.2f, 0.0f},
     2.5f,
     -0.15f,
     0.6f},
    // Dark smoke that spreads, greys and thins over a few seconds.
    {"Smoke",
     false,
     26,
     4.0f,
     2.2f,
     2.8f,
     3.2f,
     {0.14f, 0.12f, 0.11f, 0.8f},
     {1.6f, 1.6f, 1.6f, 0.0f},
     1.4f,
     -0.08f,
     0.8f},
    // Hot sparks flung far, falling back.
    {"Sparks",
     true,
     40,
     17.0f,
     0.16f,
     1.0f,
     0.5f,
     {1.0f, 0.78f, 0.4f, 1.0f},
     {1.0f, 0.4f, 0.1f, 0.0f},
     0.6f,
     1.2f,
     0.3f},
};

// A burning wreck: thick smoke that greys as it rises, and low flames.
const ParticleSettings kWreckSmoke{
    .main = {.startColor = {0.12f, 0.11f, 0.1f, 0.8f},
             .startSize = 1.0f,
             .startSpeed = 3.0f,
             .startLifetime = 2.5f,
             .startSpeedRandom = 0.4f,
             .startSizeRandom = 0.3f,
             .startLifetimeRandom = 0.3f},
    .emission = {.rateOverTime = 25.0f},
    .shape = {.angle = 15.0f},
    .overLifetime = {3.5f, {1.8f, 1.8f, 1.8f, 0.0f}, 0.3f},
};
// At 40 particles a second living at most 0.6 s, about 24 flames at most are alight at once. No
// shape is given, so the particle system's default applies.
const ParticleSettings kWreckFlames{
    .main = {.startColor = {1.0f, 0.45f, 0.08f, 0.9f},
             .startSize = 0.9f,
             .startSpeed = 2.5f,
             .startLifetime = 0.6f,
             .startSpeedRandom = 0.5f,
             .startSizeRandom = 0.4f,
             .startLifetimeRandom = 0.4f},
    .emission = {.rateOverTime = 40.0f},
    .overLifetime = {0.4f, {0.7f, 0.3f, 0.2f, 0.0f}, 0.0f},
};

// Scale multiplies size, speed and starting radius, but not count, lifetime, drag or gravity. At
// scale 2 the flames start at up to 16 m/s and 3.2 m from a 1.2 m ball, still as 36 particles
// living up to 0.9 s. The random fractions are the same for all layers.
ParticleSystem& AddLayer(SceneObject& holder, const BurstLayer& layer, float scale) {
    auto& particles = holder.AddComponent<ParticleSystem>().Apply({
        .main = {.startColor = layer.color,
                 .startSize = layer.size * scale,
                 .startSpeed = layer.speed * scale,
                 .startLifetime = layer.lifetime,
                 .startSpeedRandom = 0.7f,
                 .startSizeRandom = 0.4f,
                 .startLifetimeRandom = 0.4f,
                 .gravityModifier = layer.gravity},
        .emission = {.rateOverTime = 0.0f, .burst = layer.count},
        .shape = {.type = ParticleShapeType::Sphere, .radius = layer.radius * scale},
        .overLifetime = {layer.endSize, layer.endColor, layer.drag},
    });
    // Smoke must not glow: additive blending can only brighten what is behind it, so dark smoke
    // would all but vanish. It keeps the component's own material.
    if (layer.glows) particles.material = GlowMaterial();
    return particles;
}

// Puts the light and the component that fades it on the same object; `seconds` is the fade time.
void AddFlash(SceneObject& holder, const glm::vec3& color, float intensity, float range, float seconds) {
    auto& light = holder.AddComponent<Light>();
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    holder.AddComponent<FadingLight>().seconds = seconds;
}

}  // namespace

MaterialPtr GlowMaterial() {
    // Built on the first call and then shared by all glowing effects, so a change to this material
    // would show in each of them.
    static const MaterialPtr glow = [] {
        auto material = std::make_shared<Material>();
        material->name = "glow";
        material->blend = BlendMode::Additive;
        return material;
    }();
    return glow;
}

// Uses `root` itself for both the particles and the light, without child objects. The zero
// emission rate leaves the burst as the only source of particles, so nothing more is emitted once
// it has fired.
void AddSparkBurst(SceneObject& root, const glm::vec4& color, int count, float speed, float size, float lightRange) {
    root.AddComponent<ParticleSystem>()
        .Apply({
            .main = {.startColor = color,
                     .startSize = size,
                     .startSpeed = speed,
                     .startLifetime = 0.5f,
                     .startSpeedRandom = 0.6f,
                     .startLifetimeRandom = 0.5f,
                     .gravityModifier = 0.5f},
            .emission = {.rateOverTime = 0.0f, .burst = count},
            .shape = {.angle = 60.0f, .radius = 0.1f},
            .overLifetime = {0.3f, {1.0f, 0.6f, 0.3f, 0.0f}, 1.0f},
        })
        .material = GlowMaterial();
    // The light takes only red, green and blue from the colour; its alpha affects the sparks
    // alone.
    AddFlash(root, glm::vec3(color), 4.0f, lightRange, 0.25f);
}

// Creates one child of `root` for each layer, so every layer has its own particle system and
// material. The children belong to `root`'s hierarchy, which lets the whole blast be switched on
// or off with it.
void AddBlast(SceneObject& root, float scale) {
    World& world = root.GetWorld();
    for (const BurstLayer& layer : kBlastLayers) AddLayer(world.CreateObject(layer.name, &root), layer, scale);
    // Only the light's reach follows the scale: at 0.5 it reaches 7 m, with the same intensity of
    // 10 and the same 0.7 s fade.
    AddFlash(root, {1.0f, 0.55f, 0.2f}, 10.0f, 14.0f * scale, 0.7f);
}

// The smoke sits on the wreck itself and the flames on a child, because the two need separate
// settings and materials. Only the flames get the glow material; the smoke keeps the default so
// that it can darken the view.
void AddWreckFire(SceneObject& wreck) {
    wreck.AddComponent<ParticleSystem>().Apply(kWreckSmoke);
    wreck.GetWorld().CreateObject("Fire", &wreck).AddComponent<ParticleSystem>().Apply(kWreckFlames).material =
        GlowMaterial();
}

// Each call makes a new mesh, material and template. Keep the returned template and reuse it, so
// that its shards share one mesh and one material.
std::shared_ptr<const Template> DebrisTemplate() {
    MeshBuilder builder("debris");
    builder.Box({0, 0, 0}, kDebrisSize, {0.15f, 0.14f, 0.13f, 1.0f});
    MeshPtr mesh = builder.Finish();
    auto material = std::make_shared<Material>();
    material->name = "debris";
    // A dim red-orange emission of its own, so the dark shard still looks hot where little light
    // falls on it.
    material->emissive = {0.4f, 0.1f, 0.0f};
    // The function captures the mesh and material pointers by value, which keeps both alive for as
    // long as the template exists, long after the builder is gone.
    return std::make_shared<Template>(Template{"Debris", "Untagged", [mesh, material](SceneObject& root) {
                                                   root.AddComponent<MeshFilter>(mesh);
                                                   root.AddComponent<MeshRenderer>(material);
                                                   // Puts the shard on the debris layer, apart from the
                                                   // objects on other combat layers.
                                                   root.SetLayer(combat_layers::kDebris);
                                                   auto& body = root.AddComponent<RigidBody>();
                                                   body.SetMass(2.0f);
                                                   root.AddComponent<BoxCollider>(kDebrisSize);
                                               }});
}

}  // namespace gf
