#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "combat/WeaponBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/Template.h"

namespace gf {

/// One weapon of a car, under its WeaponController.
///
/// Shoot (one attempt, OnActive not needed): needs Ammo ≥ 1 (InfinityAmmo sets it to 1) and
/// now > nextFireTime + FireRate. A shot sets nextFireTime to now + FireRate, so successive
/// shots are more than 2 × FireRate apart. It uses one Ammo, restarts the barrel spin, leaves
/// from the launcher or from MissileOuter[currentOuter] (the barrel points in turn), spawns a
/// muzzle flash, NumBullet projectiles (each along forward + a random deviation within
/// ±Spread / 100 per axis, handed Owner, the lock as Target, TargetTag and IgnoreTag, and with
/// RigidbodyProjectile launched with the owner's velocity plus Direction × ForceShoot), a shell
/// and a firing sound.
///
/// While OnActive (set by the controller every frame):
/// - physics step: the aim ray (from the launcher along its forward, or with OnScreenAiming
///   from the camera through the pointer) sets AimPoint / AimObject; a hit on an object tagged
///   like the projectile template keeps both as they were. The ray is cast only where its
///   answer is used: for the crosshair of a drawn run, or for a seeker while it holds a target
///   as AimObject or the ray passes near a target carrying a collider of its own, the only
///   kind the ray can report (otherwise it counts as a miss);
/// - frame: barrel spin easing out; with Seeker, lock acquisition (dot ≥ AimDirection, strictly
///   nearer than DistanceLock, more than TimeToLock after the last unlock); lock retention
///   (kept while dot > AimDirection and distance ≤ DistanceLock); reload (Ammo ≤ 0 starts
///   ReloadTime seconds of reloading, then Ammo = AmmoMax);
/// - GUI: lock-on markers (ShowHUD) and the crosshair (ShowCrosshair).
class WeaponLauncher final : public WeaponBase {
public:
    bool OnActive = false;
    bool OnScreenAiming = false;
    /// Barrel points, used in turn.
    std::vector<Ref<SceneObject>> MissileOuter;
    /// Projectile spawned per bullet.
    std::shared_ptr<const Template> Missile;
    float FireRate = 0.1f;
    float Spread = 1.0f;
    float ForceShoot = 8000.0f;
    std::int32_t NumBullet = 1;
    std::int32_t Ammo = 10;
    std::int32_t AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1.0f;
    bool ShowHUD = true;
    std::int32_t MaxAimRange = 10000;
    bool ShowCrosshair = false;
    TexturePtr CrosshairTexture;
    TexturePtr TargetLockOnTexture;
    TexturePtr TargetLockedTexture;
    float DistanceLock = 200.0f;
    float TimeToLock = 2.0f;
    /// Lock cone: minimum dot product between forward and the direction to a candidate.
    float AimDirection = 0.8f;
    bool Seeker = false;
    std::shared_ptr<const Template> Shell;
    float ShellLifeTime = 4.0f;
    std::vector<Ref<SceneObject>> ShellOuter;
    std::int32_t ShellOutForce = 300;
    std::shared_ptr<const Template> Muzzle;
    float MuzzleLifeTime = 2.0f;
    std::vector<AudioClipPtr> SoundGun;
    AudioClipPtr SoundReloading;
    AudioClipPtr SoundReloaded;
    bool Reloading = false;
    /// Fraction of the reload still to go, 1 down to 0.
    float ReloadingProcess = 0.0f;
    /// World point the aim ray found.
    glm::vec3 AimPoint{0.0f};
    /// What the aim ray hit, or none.
    Ref<SceneObject> AimObject;
    Ref<Camera> CurrentCamera;

    /// The locked target, or null.
    SceneObject* LockedTarget() const { return target.Get(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnDrawGui() override;
    void Shoot();

private:
    struct ShotPoint {
        glm::vec3 position;
        glm::quat rotation;
    };

    /// Whether the aim ray's answer can matter this step (see the class comment).
    bool AimMatters(const Ray& ray, float range) const;
    void Unlock();
    ShotPoint NextShotPoint();
    void SpawnMuzzle(const ShotPoint& point);
    void SpawnProjectile(const ShotPoint& point);
    void SpawnShell();
    void PlayClip(const AudioClipPtr& clip);
    /// Dot product of forward with the unit vector to `object`, and the distance to it.
    std::pair<float, float> Bearing(const SceneObject& object) const;
    void AcquireLock(double now);
    void Reload(double now);
    void DrawMarker(const SceneObject& object, bool locked) const;
    void DrawCrosshair();

    double timetolockcount = 0.0;
    double nextFireTime = 0.0;
    Ref<SceneObject> target;
    glm::vec3 torqueTemp{0.0f};
    double reloadTimeTemp = 0.0;
    Ref<AudioSource> audioSource;
    glm::vec2 crosshairPos{0.0f};
    std::int32_t currentOuter = 0;
};

}  // namespace gf
