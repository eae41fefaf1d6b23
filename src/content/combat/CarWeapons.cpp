/*
 * Builds a car's weapons and its damage side as scene objects and components. ArmCar hangs a
 * turning mount on the car, gives it one launcher per loadout entry, then adds the aimer and the
 * weapon controller and links the two to each other. AddCarDamage builds a hidden wreck effect,
 * routes hits on child colliders to the car, and adds the components that hold hit points and
 * handle death. Both take an `isAi` flag that picks tags, layers and which object carries the
 * controller. Sounds come from the world's audio service, and without one the clips are null.
 */
#include "content/combat/CarWeapons.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/AILook.h"
#include "combat/DamageManager.h"
#include "combat/DamageRelay.h"
#include "combat/DeadScript.h"
#include "combat/Explosion.h"
#include "combat/ExplosionObject.h"
#include "combat/RetireOnDead.h"
#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"
#include "content/combat/BlastEffects.h"
#include "content/combat/CombatSoundClips.h"
#include "content/combat/CombatTemplates.h"
#include "core/CombatLayers.h"
#include "core/RaceTags.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// The mount sits above the middle of the roof, so its barrels stay clear of the car's own
// body whichever way it turns (a ray or a blast started inside the body would hit it).
constexpr glm::vec3 kMountPosition{0.0f, 1.1f, 0.0f};
// How far ahead of the mount the muzzle points sit, along local +z.
constexpr float kBarrelReach = 1.5f;
/// A destroyed car's fireball, relative to a missile's.
constexpr float kWreckBlastScale = 1.6f;
// Sideways offset of each muzzle from the centre line, so a pair at x = -0.25 and x = 0.25 stands
// 0.5 apart.
constexpr float kBarrelGap = 0.25f;
// How fast the mount swings toward its target (interpolation fraction per second).
constexpr float kMountTurnRate = 5.0f;
constexpr float kPlayerAimDistance = 100.0f;
constexpr float kAiAimDistance = 180.0f;

/// A square marker texture: a ring of `thickness` pixels, or a cross when `cross` is set.
TexturePtr MarkerTexture(const char* name, int size, glm::vec4 color, int thickness, bool cross) {
    // Starts fully transparent; pixels outside the shape are skipped below and keep alpha 0.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
    // The centre lies between pixels for an even size: 48 gives 23.5. A ring of thickness 3 then
    // covers radii above 20.5 up to 23.5, so it touches the texture's edge without being cut off.
    const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float radius = std::sqrt(dx * dx + dy * dy);
            // For the cross, the radius test leaves a gap in the middle so the aim point stays
            // visible. With size 32 and thickness 1 the centre is 15.5, so the columns at 15 and
            // 16 (offset 0.5) are lit and each arm is two pixels wide.
            const bool on = cross ? (std::abs(dx) < thickness || std::abs(dy) < thickness) && radius > 3.0f
                                  : radius <= centre && radius > centre - static_cast<float>(thickness);
            if (!on) continue;
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // Channels run from 0 to 1 and are cut, not rounded: an alpha of 0.9 becomes 229.
            for (int c = 0; c < 4; ++c) pixel[c] = static_cast<std::uint8_t>(color[c] * 255.0f);
        }
    }
    return Texture::Create(name, size, size, std::move(rgba));
}

struct Markers {
    TexturePtr lockOn = MarkerTexture("lock_on", 48, {1.0f, 0.9f, 0.2f, 0.9f}, 3, false);
    TexturePtr locked = MarkerTexture("locked", 64, {1.0f, 0.15f, 0.1f, 1.0f}, 5, false);
    TexturePtr crosshair = MarkerTexture("crosshair", 32, {1.0f, 1.0f, 1.0f, 0.8f}, 1, true);
};

// Built on the first call and shared by every launcher after that, so no texture is created before
// a car is armed and none is created twice.
const Markers& MarkerTextures() {
    static const Markers markers;
    return markers;
}

// Gives null both without a library and for a name it does not hold, so callers need no check of
// their own before looking up a sound.
AudioClipPtr Clip(const AudioClipLibrary* clips, const char* name) {
    return clips && clips->Contains(name) ? clips->Find(name) : nullptr;
}

const char* FiringClip(ShotKind kind) {
    switch (kind) {
        case ShotKind::Bullet: return combat_clips::kGunShot;
        case ShotKind::Missile: return combat_clips::kMissileLaunch;
        case ShotKind::Ray: return combat_clips::kRayShot;
    }
    // Reached only by a value outside the enumerators; it falls back to the gun sound.
    return combat_clips::kGunShot;
}

// Builds one weapon below the mount: a launcher object with its audio source, and a barrel child
// that carries the muzzle and shell points. Because those points hang under the barrel, they
// follow both the mount's swing and any turn of the barrel itself.
void AddLauncher(World& world, SceneObject& car, SceneObject& mount, const LauncherTuning& tuning, bool isAi,
                 const AudioClipLibrary* clips) {
    SceneObject& object = world.CreateObject(tuning.name, &mount);
    SceneObject& barrel = world.CreateObject("Barrel", &object);
    auto& launcher = object.AddComponent<WeaponLauncher>();
    auto& source = object.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(1.0f);
    source.SetMaxDistance(120.0f);

    // The shot's physics layer follows the side that fires, while `IgnoreTag` below names that
    // same side, so both must change together if a new side is added.
    const CombatTemplates templates =
        MakeCombatTemplates(tuning, isAi ? combat_layers::kAiShot : combat_layers::kPlayerShot, clips);
    launcher.Missile = templates.shot;
    launcher.Muzzle = templates.muzzle;
    launcher.MuzzleLifeTime = 0.15f;
    launcher.Shell = templates.shell;
    launcher.ShellLifeTime = 1.5f;
    launcher.IgnoreTag = {isAi ? race_tags::kEnemy : race_tags::kPlayer};
    launcher.FireRate = tuning.fireRate;
    launcher.Spread = tuning.spread;
    // The magazine starts full: the current and the maximum count come from the same number.
    launcher.Ammo = tuning.ammo;
    launcher.AmmoMax = tuning.ammo;
    launcher.ReloadTime = tuning.reloadTime;
    launcher.NumBullet = tuning.numBullet;
    launcher.InfinityAmmo = tuning.infinityAmmo;
    launcher.Seeker = tuning.seeker;
    launcher.DistanceLock = tuning.distanceLock;
    launcher.TimeToLock = tuning.timeToLock;
    launcher.AimDirection = tuning.aimDirection;
    // The aim ray reaches as far as the weapon matters: a ray gun's range, else its lock range
    // (a long ray through the track's mesh every physics step is the costliest part of aiming).
    launcher.MaxAimRange = static_cast<std::int32_t>(tuning.kind == ShotKind::Ray ? tuning.range : tuning.distanceLock);
    launcher.ShowHUD = !isAi;
    launcher.TargetLockOnTexture = MarkerTextures().lockOn;
    launcher.TargetLockedTexture = MarkerTextures().locked;
    launcher.CrosshairTexture = MarkerTextures().crosshair;
    launcher.SoundGun = {Clip(clips, FiringClip(tuning.kind))};
    launcher.SoundReloading = Clip(clips, combat_clips::kReload);
    launcher.SoundReloaded = Clip(clips, combat_clips::kReload);
    launcher.Owner = car;  // a rival's root is its level, so the car is named here
    // Only guns get a barrel to spin; missile and ray launchers leave the torque fields at their
    // defaults.
    if (tuning.kind == ShotKind::Bullet) {
        launcher.TorqueObject = barrel;
        launcher.TorqueSpeedAxis = {0.0f, 0.0f, 1440.0f};
    }
    for (int i = 0; i < tuning.barrels; ++i) {
        // One barrel sits in the middle; with two, the first goes left and the second right. There
        // are only two side positions, which matches the limit of 2 that ReadLauncher puts on
        // `barrels`.
        const float x = tuning.barrels == 1 ? 0.0f : (i == 0 ? -kBarrelGap : kBarrelGap);
        SceneObject& point = world.CreateObject("Outer" + std::to_string(i), &barrel);
        point.GetTransform().SetLocalPosition({x, 0.0f, kBarrelReach});
        launcher.MissileOuter.emplace_back(point);
        SceneObject& ejector = world.CreateObject("ShellOuter" + std::to_string(i), &barrel);
        ejector.GetTransform().SetLocalPosition({x, 0.1f, 0.2f});
        // The pitch tips the ejector upward and the yaw turns it away from the car's middle: left
        // for a left barrel, right for a right or single one.
        ejector.GetTransform().SetLocalEulerAngles({-60.0f, x < 0.0f ? -90.0f : 90.0f, 0.0f});
        launcher.ShellOuter.emplace_back(ejector);
    }
}

}  // namespace

CarArmament ArmCar(World& world, SceneObject& car, const WeaponLoadout& loadout, bool isAi,
                   const Ref<SceneObject>& shootButton, int aiWeapon) {
    auto* audio = world.GetService<AudioSystem>();
    const AudioClipLibrary* clips = audio ? &audio->Clips() : nullptr;
    // The controller goes on the car itself for the player and on a child for an AI car. The mount
    // hangs below whichever is chosen, and the car is still passed on as each launcher's owner.
    SceneObject& holder = isAi ? world.CreateObject("Weapons", &car) : car;
    SceneObject& mount = world.CreateObject("WeaponMount", &holder);
    mount.GetTransform().SetLocalPosition(kMountPosition);
    for (const LauncherTuning& tuning : loadout.launchers) AddLauncher(world, car, mount, tuning, isAi, clips);

    const char* targetTag = isAi ? race_tags::kPlayer : race_tags::kEnemy;
    auto& aimer = mount.AddComponent<AILook>();
    aimer.TargetTag = {targetTag};
    aimer.Distance = isAi ? kAiAimDistance : kPlayerAimDistance;
    // An AI aimer firing a ray gun looks for the player as far as its ray reaches.
    if (isAi && aiWeapon >= 0 && aiWeapon < static_cast<int>(loadout.launchers.size())) {
        const LauncherTuning& fired = loadout.launchers[static_cast<std::size_t>(aiWeapon)];
        if (fired.kind == ShotKind::Ray) aimer.Distance = fired.range;
    }
    aimer.Brrel_RotaionTime = kMountTurnRate;
    // `aiWeapon` has no effect on a player's car, which starts at weapon 0. The controller copies
    // this index below so that both start on the same weapon.
    aimer.indexWeapon = isAi ? aiWeapon : 0;
    aimer.SetEnabled(false);

    auto& controller = holder.AddComponent<WeaponController>();
    controller.TargetTag = {targetTag};
    controller.is_Ai = isAi;
    controller.ShowCrosshair = !isAi;
    controller.ai_look = Ref<AILook>(aimer);
    controller.CurrentWeapon = aimer.indexWeapon;
    controller.shootbutton = shootButton;
    // The link back can only be set here, once the controller exists. Aimer and controller now
    // refer to each other and share one target tag.
    aimer.weapon = Ref<WeaponController>(controller);
    return {Ref<SceneObject>(holder), Ref<SceneObject>(mount)};
}

DamageManager& AddCarDamage(World& world, SceneObject& car, const WeaponLoadout& loadout, bool isAi,
                            const Ref<SceneObject>& weaponObject, const Ref<Slider>& healthBar) {
    auto* audio = world.GetService<AudioSystem>();
    const AudioClipLibrary* clips = audio ? &audio->Clips() : nullptr;

    // A child of the car, so the smoke and fire stay with it as it moves.
    SceneObject& wreck = world.CreateObject("Wreck", &car);
    wreck.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    wreck.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // smoke rises
    AddWreckFire(wreck);
    // The moment of destruction: a fireball larger than a missile's, a bang and flying shards.
    SceneObject& blast = world.CreateObject("Blast", &wreck);
    AddBlast(blast, kWreckBlastScale);
    auto& bang = blast.AddComponent<Explosion>();
    bang.Force = 20000;
    bang.Radius = 6;
    // Without the clip the list is left alone rather than given a null entry; the hit sound below
    // is handled the same way.
    if (AudioClipPtr boom = Clip(clips, combat_clips::kExplosion)) bang.Sounds = {boom};
    auto& shards = blast.AddComponent<ExplosionObject>();
    shards.PieceTemplate = DebrisTemplate();
    shards.Num = 10;
    shards.Scale = 12;
    shards.RandomScale = true;
    shards.Force = {200.0f, 400.0f, 200.0f};
    shards.LifeTimeObject = 3.0f;
    // Switched off only after all its parts are in place; `damage.Effect` below hands the hidden
    // object to the DamageManager.
    wreck.SetActive(false);

    // Runs over the colliders present now, so a child collider added after this call gets no
    // relay. The car itself is skipped because it carries the DamageManager, and the second test
    // keeps an object with several colliders down to one relay.
    for (Collider* collider : car.GetComponentsInChildren<Collider>(true)) {
        SceneObject& holder = collider->Object();
        if (&holder != &car && !holder.GetComponent<DamageRelay>()) holder.AddComponent<DamageRelay>().target = car;
    }

    auto& damage = car.AddComponent<DamageManager>();
    damage.HP = loadout.hp;
    damage.Is_Ai = isAi;
    damage.weapon_ctrl = weaponObject;
    damage.HealthBar = healthBar;
    damage.Effect = wreck;
    if (AudioClipPtr hit = Clip(clips, combat_clips::kImpact)) damage.HitSound = {hit};
    car.AddComponent<Dead_Script>().Is_Ai = isAi;
    if (isAi) car.AddComponent<RetireOnDead>();
    return damage;
}

}  // namespace gf
