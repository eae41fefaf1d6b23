/*
 * Makes the templates for what a weapon fires and leaves behind: shots, impact effects, muzzle
 * flashes and shells. MakeCombatTemplates picks a set by shot kind, and each helper returns a
 * Template holding a function that fills in a root object. Meshes, sounds and nested effect
 * templates are prepared once, outside that function, and captured by value. A template therefore
 * does not depend on the tuning or the clip library pointer it was made from.
 */
#include "content/combat/CombatTemplates.h"

#include "combat/Damage.h"
#include "combat/Explosion.h"
#include "combat/ExplosionObject.h"
#include "combat/MoverBullet.h"
#include "combat/MoverMissile.h"
#include "combat/RayShoot.h"
#include "content/combat/BlastEffects.h"
#include "content/combat/CombatSoundClips.h"
#include "content/mesh/MeshBuilder.h"
#include "core/CombatLayers.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// A missile's trail: puffs left along its path that swell and thin out.
const ParticleSettings kMissileTrail{
    .main = {.startColor = {0.85f, 0.85f, 0.85f, 0.6f},
             .startSize = 0.35f,
             .startSpeed = 0.5f,
             .startLifetime = 0.9f,
             .startLifetimeRandom = 0.3f},
    .emission = {.rateOverTime = 0.0f, .rateOverDistance = 3.0f},
    .overLifetime = {3.5f, {1.0f, 1.0f, 1.0f, 0.0f}, 0.5f},
};

using TemplatePtr = std::shared_ptr<const Template>;
using Clips = SharedList<AudioClipPtr>;

// An empty list stands for silence, whether there is no library or the name is not in it.
Clips ClipList(const AudioClipLibrary* clips, const char* name) {
    if (!clips || !clips->Contains(name)) return {};
    return {clips->Find(name)};
}

// The visible part of a shot or shell. It is made once per template and captured, so objects built
// from that template share one mesh and one material.
struct Look {
    MeshPtr mesh;
    MaterialPtr material;
};

// The box is centred on the origin and longest along z in the looks made here, the same axis the
// muzzles point along.
Look MakeLook(const char* name, const glm::vec3& size, const glm::vec4& color, const glm::vec3& glow) {
    MeshBuilder builder(name);
    builder.Box({0, 0, 0}, size, color);
    auto material = std::make_shared<Material>();
    material->name = name;
    material->emissive = glow;
    return {builder.Finish(), material};
}

void Draw(SceneObject& object, const Look& look) {
    object.AddComponent<MeshFilter>(look.mesh);
    object.AddComponent<MeshRenderer>(look.material);
}

/// A flying body of `mass` on `layer` with one collider, no gravity unless asked.
RigidBody& AddFlyingBody(SceneObject& root, int layer, float mass, bool gravity) {
    // Sets only the layer and the body; callers add the collider themselves straight after, since
    // its shape and size differ by kind.
    root.SetLayer(layer);
    auto& body = root.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    return body;
}

TemplatePtr Spark(const AudioClipLibrary* clips) {
    Clips sounds = ClipList(clips, combat_clips::kImpact);
    return std::make_shared<Template>(Template{"Spark", "Untagged", [sounds](SceneObject& root) {
                                                   AddSparkBurst(root, {1.0f, 0.8f, 0.3f, 1.0f}, 14, 7.0f, 0.15f, 3.0f);
                                                   auto& push = root.AddComponent<Explosion>();
                                                   // Only the sound is set, so the push keeps the
                                                   // Explosion component's default force and radius.
                                                   push.Sounds = sounds;
                                               }});
}

TemplatePtr Fireball(const LauncherTuning& tuning, const AudioClipLibrary* clips) {
    Clips sounds = ClipList(clips, combat_clips::kExplosion);
    TemplatePtr piece = DebrisTemplate();
    // Cut to a whole number for the Explosion component: 7.5 becomes 7. The missile's Damage
    // component gets the uncut value.
    const int radius = static_cast<int>(tuning.explosionRadius);
    return std::make_shared<Template>(Template{"Fireball", "Untagged", [sounds, piece, radius](SceneObject& root) {
                                                   AddBlast(root, 1.0f);
                                                   auto& push = root.AddComponent<Explosion>();
                                                   // This force is fixed, while the tuning's
                                                   // `explosionForce` goes to the missile's Damage
                                                   // component. Changing the loadout alters that one
                                                   // and leaves this one as it is.
                                                   push.Force = 20000;
                                                   push.Radius = radius;
                                                   push.Sounds = sounds;
                                                   auto& debris = root.AddComponent<ExplosionObject>();
                                                   // A template inside a template: the debris pieces
                                                   // are built from `piece`, which the captured pointer
                                                   // keeps alive.
                                                   debris.PieceTemplate = piece;
                                                   debris.Num = 6;
                                                   debris.Scale = 10;
                                                   debris.RandomScale = true;
                                                   debris.Force = {150.0f, 300.0f, 150.0f};
                                                   debris.LifeTimeObject = 2.0f;
                                               }});
}

// The look and the spark effect are made here, before the lambda, so building a bullet only
// attaches components and copies numbers.
TemplatePtr Bullet(const LauncherTuning& tuning, int layer, const AudioClipLibrary* clips) {
    const Look look = MakeLook("bullet", {0.06f, 0.06f, 0.5f}, {1.0f, 0.9f, 0.4f, 1.0f}, {3.0f, 2.4f, 0.8f});
    TemplatePtr effect = Spark(clips);
    return std::make_shared<Template>(
        Template{"Bullet", kProjectileTag, [tuning, layer, look, effect](SceneObject& root) {
                     Draw(root, look);
                     AddFlyingBody(root, layer, 0.05f, false);
                     // Wider than the drawn box: the radius is 0.15 against a half-width of 0.03,
                     // so a bullet hits slightly beyond its visible edge.
                     root.AddComponent<SphereCollider>(0.15f);
                     auto& mover = root.AddComponent<MoverBullet>();
                     mover.Lifetime = static_cast<std::int32_t>(tuning.lifetime);
                     mover.Speed = tuning.speed;
                     mover.SpeedMax = tuning.speedMax;
                     mover.SpeedMult = tuning.speedMult;
                     auto& damage = root.AddComponent<Damage>();
                     // Inside the class Damage, the name Damage means the class itself and hides
                     // the inherited field. Viewing the object as its base, DamageBase, reaches
                     // the field.
                     static_cast<DamageBase&>(damage).Damage = tuning.damage;  // the field, not the class
                     damage.Effect = effect;
                 }});
}

// Builds its fireball first and hands it to Damage as the effect. The hit points, blast radius and
// blast force sit on Damage, while the speeds and the lifetime sit on the mover.
TemplatePtr Missile(const LauncherTuning& tuning, int layer, const AudioClipLibrary* clips) {
    const Look look = MakeLook("missile", {0.18f, 0.18f, 0.9f}, {0.8f, 0.8f, 0.82f, 1.0f}, {0.0f, 0.0f, 0.0f});
    TemplatePtr effect = Fireball(tuning, clips);
    return std::make_shared<Template>(
        Template{"Missile", kProjectileTag, [tuning, layer, look, effect](SceneObject& root) {
                     Draw(root, look);
                     AddFlyingBody(root, layer, 0.5f, false);
                     root.AddComponent<SphereCollider>(0.25f);
                     // The trail emits by distance and not by time, so its spacing does not depend
                     // on speed: ten units of flight leave about thirty puffs.
                     root.AddComponent<ParticleSystem>().Apply(kMissileTrail);
                     auto& mover = root.AddComponent<MoverMissile>();
                     mover.Speed = tuning.speed;
                     mover.SpeedMax = tuning.speedMax;
                     mover.SpeedMult = tuning.speedMult;
                     mover.LifeTime = tuning.lifetime;
                     mover.Noise = {1.0f, 1.0f, 1.0f};
                     // Set for every missile whatever the loadout says; the tuning's `seeker` flag
                     // goes to the launcher instead.
                     mover.Seeker = true;
                     mover.Damping = 3.0f;
                     auto& damage = root.AddComponent<Damage>();
                     static_cast<DamageBase&>(damage).Damage = tuning.damage;  // the field, not the class
                     damage.Explosive = true;
                     damage.ExplosionRadius = tuning.explosionRadius;
                     damage.ExplosionForce = tuning.explosionForce;
                     damage.Effect = effect;
                 }});
}

// Unlike the bullet and the missile, this shot has no body, collider or layer. RayShoot holds the
// damage, the range and the impact template itself, so there is no Damage component either.
TemplatePtr RayShot(const LauncherTuning& tuning, const AudioClipLibrary* clips) {
    Clips sounds = ClipList(clips, combat_clips::kImpact);
    auto impact =
        std::make_shared<Template>(Template{"RayImpact", "Untagged", [sounds](SceneObject& root) {
                                                AddSparkBurst(root, {0.4f, 0.8f, 1.0f, 1.0f}, 16, 6.0f, 0.3f, 6.0f);
                                                auto& push = root.AddComponent<Explosion>();
                                                push.Force = 2000;
                                                push.Radius = 3;
                                                push.Sounds = sounds;
                                                // The impact sets its own end with a delay of 1.0.
                                                // The other effects built here set none for
                                                // themselves.
                                                root.GetWorld().Destroy(root, 1.0);
                                            }});
    return std::make_shared<Template>(Template{"RayShot", kProjectileTag, [tuning, impact](SceneObject& root) {
                                                   auto& trail = root.AddComponent<LineRenderer>();
                                                   trail.startWidth = 0.12f;
                                                   trail.endWidth = 0.05f;
                                                   trail.startColor = {0.5f, 0.9f, 1.0f, 1.0f};
                                                   trail.endColor = {0.2f, 0.5f, 1.0f, 0.4f};
                                                   auto& ray = root.AddComponent<RayShoot>();
                                                   ray.Damage = tuning.damage;
                                                   ray.Range = static_cast<std::int32_t>(tuning.range);
                                                   ray.LifeTime = tuning.lifetime;
                                                   ray.Explosion = impact;
                                                   // Points at the line renderer on this same root, so
                                                   // the renderer has to be added before this line.
                                                   ray.Trail = Ref<LineRenderer>(trail);
                                               }});
}

// Shared recipe for guns and missiles. It takes no sound, since the firing sound belongs to the
// launcher.
TemplatePtr MuzzleFlash() {
    return std::make_shared<Template>(Template{"MuzzleFlash", "Untagged", [](SceneObject& root) {
                                                   AddSparkBurst(root, {1.0f, 0.75f, 0.3f, 1.0f}, 6, 3.0f, 0.3f, 4.0f);
                                               }});
}

TemplatePtr Shell() {
    const Look look = MakeLook("shell", {0.03f, 0.03f, 0.07f}, {0.8f, 0.6f, 0.2f, 1.0f}, {0.0f, 0.0f, 0.0f});
    return std::make_shared<Template>(Template{"Shell", "Untagged", [look](SceneObject& root) {
                                                   Draw(root, look);
                                                   // Shells go on the debris layer, not the layer of
                                                   // the shots, and unlike the shots they use gravity
                                                   // and fall.
                                                   AddFlyingBody(root, combat_layers::kDebris, 0.02f, true);
                                                   // The same size as the box drawn by the look above;
                                                   // change the two together.
                                                   root.AddComponent<BoxCollider>(glm::vec3(0.03f, 0.03f, 0.07f));
                                               }});
}

}  // namespace

// A null entry means the weapon has no such part: missiles eject no shell, and rays have neither
// shell nor muzzle flash. `layer` is used by bullets and missiles only.
CombatTemplates MakeCombatTemplates(const LauncherTuning& tuning, int layer, const AudioClipLibrary* clips) {
    switch (tuning.kind) {
        case ShotKind::Bullet: return {Bullet(tuning, layer, clips), MuzzleFlash(), Shell()};
        case ShotKind::Missile: return {Missile(tuning, layer, clips), MuzzleFlash(), nullptr};
        case ShotKind::Ray: return {RayShot(tuning, clips), nullptr, nullptr};
    }
    // Reached only for a value outside the enumerators, and gives three null templates.
    return {};
}

}  // namespace gf
