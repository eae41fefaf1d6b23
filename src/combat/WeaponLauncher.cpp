/*
 * Fires projectiles, aims, locks targets and reloads, with the work split over three callbacks.
 * The physics step casts the aim ray and leaves its result in AimPoint and AimObject. The frame
 * update turns AimObject or a nearby candidate into `target`, drops it when it leaves the range or
 * cone, and runs the reload; the GUI pass draws from the same fields. Shoot is called from outside
 * and hands the current target to the projectiles. While OnActive is false the callbacks do
 * nothing beyond finding a camera.
 */
#include "combat/WeaponLauncher.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "combat/DamageBase.h"
#include "combat/NameTag.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/GuiDraw.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// The lock scan starts from 2^31, so any candidate inside the lock range is nearer.
constexpr float kFarAway = 2147483648.0f;
// How far a target's colliders may reach beyond its origin, for the aim ray's range check.
constexpr float kTargetReach = 10.0f;
// A marker shows only for targets within about 60 degrees of the camera's view direction.
constexpr float kMarkerViewCone = 0.5f;

// The spread is in hundredths: a value of 5 gives up to 0.05 per axis, which tilts a unit forward
// vector by less than 5 degrees.
glm::vec3 RandomSpread(Random& random, float spread) {
    // One draw per statement: arguments of one call are evaluated in no fixed order.
    const float x = random.Range(-spread, spread);
    const float y = random.Range(-spread, spread);
    const float z = random.Range(-spread, spread);
    return glm::vec3(x, y, z) / 100.0f;
}

/// A texture at its own pixel size centred on `centre` (integer half sizes).
GuiRect CentredRect(const Texture& texture, glm::vec2 centre) {
    // Odd sizes sit slightly off centre: a 33 pixel texture starts 16 pixels left of the centre
    // and ends 17 to its right.
    const int halfWidth = texture.Width() / 2;
    const int halfHeight = texture.Height() / 2;
    return {centre.x - static_cast<float>(halfWidth), centre.y - static_cast<float>(halfHeight),
            static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
}

}  // namespace

void WeaponLauncher::OnStart() {
    // An owner assigned before start is kept; otherwise the top of the hierarchy counts as the one
    // who fired.
    if (!Owner) Owner = &GetTransform().Root().Object();
    if (!audioSource) {
        AudioSource* source = Object().GetComponent<AudioSource>();
        if (!source) source = &Object().AddComponent<AudioSource>();
        audioSource = source;
    }
}

// --- Firing ------------------------------------------------------------------------------------

void WeaponLauncher::Shoot() {
    if (InfinityAmmo) {
        // Refilling to 1 lets the shared decrement below work for endless weapons too. Reloading
        // is not tested in this method: a limited weapon is held back because its Ammo stays at 0
        // until Reload refills it.
        Ammo = 1;
    } else if (Ammo < 1) {
        return;
    }
    const double now = GetWorld().GetTime().GameTime();
    // FireRate counts here and again at the end of the method. With FireRate 0.1, a shot at 10.0
    // leaves nextFireTime at 10.1, so the next shot must come after 10.2.
    if (!(now > nextFireTime + FireRate)) return;
    nextFireTime = now;
    torqueTemp = TorqueSpeedAxis;
    // One shot costs one round, however many projectiles NumBullet spawns.
    --Ammo;

    // NextShotPoint advances the barrel index, so it is called once per shot and all projectiles
    // of that shot share its result.
    const ShotPoint point = NextShotPoint();
    SpawnMuzzle(point);
    if (Missile) {
        for (int i = 0; i < NumBullet; ++i) SpawnProjectile(point);
    }
    SpawnShell();
    if (!SoundGun.empty()) {
        PlayClip(SoundGun[static_cast<std::size_t>(Context().GetRandom().Range(0, static_cast<int>(SoundGun.size())))]);
    }
    nextFireTime += FireRate;
}

WeaponLauncher::ShotPoint WeaponLauncher::NextShotPoint() {
    const Transform* from = &GetTransform();
    if (!MissileOuter.empty()) {
        // A missing barrel object falls back to the launcher's own position, and the index still
        // moves on, so the rotation does not get stuck on it.
        if (SceneObject* outer = MissileOuter[static_cast<std::size_t>(currentOuter)].Get())
            from = &outer->GetTransform();
        currentOuter = (currentOuter + 1) % static_cast<std::int32_t>(MissileOuter.size());
    }
    return {from->Position(), from->Rotation()};
}

void WeaponLauncher::SpawnMuzzle(const ShotPoint& point) {
    if (!Muzzle) return;
    World& world = GetWorld();
    SceneObject& flash = world.Instantiate(*Muzzle, point.position, point.rotation);
    flash.GetTransform().SetParent(&GetTransform(), true);
    world.Destroy(flash, MuzzleLifeTime);
    if (!MissileOuter.empty()) {
        if (SceneObject* outer = MissileOuter[static_cast<std::size_t>(currentOuter)].Get()) {
            flash.GetTransform().SetParent(&outer->GetTransform(), true);
        }
    }
}

void WeaponLauncher::SpawnProjectile(const ShotPoint& point) {
    World& world = GetWorld();
    // The position comes from the barrel but the direction comes from the launcher itself. Each
    // projectile draws its own spread, so a multi-projectile shot fans out.
    const glm::vec3 direction = GetTransform().Forward() + RandomSpread(Context().GetRandom(), Spread);
    SceneObject& projectile = world.Instantiate(*Missile, point.position, point.rotation);
    // Damage and movement are looked up separately because a projectile may carry either
    // component, both or neither. The lock goes to the mover alone.
    if (auto* damage = projectile.GetComponent<DamageBase>()) {
        damage->Owner = Owner;
        damage->TargetTag = TargetTag;
        damage->IgnoreTag = IgnoreTag;
    }
    if (auto* mover = projectile.GetComponent<WeaponBase>()) {
        mover->Owner = Owner;
        mover->Target = target;
        mover->TargetTag = TargetTag;
        mover->IgnoreTag = IgnoreTag;
    }
    // This replaces the rotation given at spawn, so the nose points along the spread direction.
    projectile.GetTransform().SetForward(direction);
    auto* body = projectile.GetComponent<RigidBody>();
    if (!RigidbodyProjectile || !body) return;
    if (SceneObject* owner = Owner.Get()) {
        // Starting from the owner's velocity makes the launch force act relative to the moving
        // car; without it a fast car could catch up with its own shot.
        if (auto* ownerBody = owner->GetComponent<RigidBody>()) body->SetVelocity(ownerBody->Velocity());
    }
    body->AddForce(direction * ForceShoot, ForceMode::Force);
}

void WeaponLauncher::SpawnShell() {
    if (!Shell) return;
    const Transform* exit = &GetTransform();
    if (!ShellOuter.empty()) {
        // currentOuter counts through MissileOuter, which may be longer than ShellOuter. With two
        // shell exits, index 3 maps to 3 % 2 = 1.
        const std::size_t index = static_cast<std::size_t>(currentOuter) % ShellOuter.size();
        if (SceneObject* outer = ShellOuter[index].Get()) exit = &outer->GetTransform();
    }
    World& world = GetWorld();
    SceneObject& shell = world.Instantiate(*Shell, exit->Position(), Context().GetRandom().Rotation());
    world.Destroy(shell, ShellLifeTime);
    if (auto* body = shell.GetComponent<RigidBody>())
        body->AddForce(exit->Forward() * static_cast<float>(ShellOutForce));
}

void WeaponLauncher::PlayClip(const AudioClipPtr& clip) {
    AudioSource* source = audioSource.Get();
    if (source && clip) source->PlayOneShot(clip);
}

// --- Aim ray -----------------------------------------------------------------------------------

void WeaponLauncher::OnPhysicsStep() {
    if (!OnActive) return;
    World& world = GetWorld();
    Ray ray{GetTransform().Position(), GetTransform().Forward()};
    if (OnScreenAiming) {
        Camera* camera = CurrentCamera.Get();
        if (!camera) return;
        const Input* input = world.GetService<Input>();
        const glm::vec2 pointer =
            input && input->PointerCount() > 0 ? input->GetPointer(0).position : camera->ScreenSize() * 0.5f;
        ray = camera->ScreenPointToRay(pointer);
    }
    auto* physics = world.GetService<PhysicsWorld>();
    if (!physics) return;
    const float range = static_cast<float>(MaxAimRange);
    if (!AimMatters(ray, range)) {
        // What the ray would find could not change a lock: no target can be met, and none is held.
        AimPoint = ray.GetPoint(range);
        AimObject = nullptr;
        return;
    }
    if (const std::optional<RaycastHit> hit = physics->Raycast(ray.origin, ray.direction, range)) {
        // A hit on something tagged like the missile leaves the previous aim untouched, so
        // missiles in flight do not capture it. With no Missile set, hits leave the aim unchanged
        // as well.
        if (Missile && hit->object && hit->object->Tag() != Missile->rootTag) {
            AimPoint = hit->point;
            AimObject = hit->object;
        }
        return;
    }
    AimPoint = ray.GetPoint(range);
    AimObject = nullptr;
}

// Decides whether the ray cast is worth its cost. It must answer true whenever the cast could
// change what is drawn or locked; a false answer makes the caller clear AimObject.
bool WeaponLauncher::AimMatters(const Ray& ray, float range) const {
    // The crosshair is drawn at the aim point, and only a run that is drawn draws it.
    if (ShowCrosshair && Context().Drawn()) return true;
    if (!Seeker) return false;
    // A seeker locks onto what the ray reports: a collider's own object, so only a target
    // that carries a collider itself can be met (a car's panels sit on an untagged child).
    const SceneObject* aimed = AimObject.Get();
    const float length = glm::length(ray.direction);
    // A ray without length has no direction to measure against, so the cast is requested just to
    // refresh an object already held.
    if (!(length > 0.0f)) return aimed != nullptr;
    const glm::vec3 along = ray.direction / length;
    for (const std::string& tag : TargetTag) {
        // An object already aimed at keeps the casts going, so the ray itself can find that it has
        // moved away.
        if (aimed && aimed->CompareTag(tag)) return true;
        for (const SceneObject* candidate : GetWorld().EachWithTag(tag)) {
            if (!candidate->GetComponent<Collider>()) continue;
            // The nearest point of the ray's reach to the target's origin.
            const glm::vec3 offset = candidate->GetTransform().Position() - ray.origin;
            // Clamping keeps the point on the ray's reach: a target behind the origin is measured
            // from the origin. One that is 30 m ahead and 8 m to the side gives t = 30 and a
            // distance of 8, close enough to cast.
            const float t = Clamp(glm::dot(offset, along), 0.0f, range);
            if (glm::distance(offset, along * t) <= kTargetReach) return true;
        }
    }
    return false;
}

// --- Frame: spin, lock, reload -----------------------------------------------------------------

void WeaponLauncher::OnUpdate() {
    World& world = GetWorld();
    // The lookup comes before the OnActive test, so a weapon that is not selected also has its
    // camera ready. It repeats each frame until one is found.
    if (!CurrentCamera) {
        Camera* camera = Camera::Main(world);
        CurrentCamera = camera ? camera : Camera::Current(world);
    }
    if (!OnActive) return;
    const Time& time = world.GetTime();
    const double now = time.GameTime();
    const float dt = time.DeltaTime();
    if (SceneObject* spun = TorqueObject.Get()) {
        spun->GetTransform().Rotate(torqueTemp * dt, Space::Self);
        // The spin fades by the fraction dt each frame: at dt = 0.02, 360 degrees per second drops
        // to 352.8.
        torqueTemp = Lerp(torqueTemp, glm::vec3(0.0f), dt);
    }
    if (Seeker) AcquireLock(now);
    // Checking after AcquireLock also covers a lock made this frame. An object taken from the aim
    // ray was tested for distance alone, so its angle is first checked here.
    if (SceneObject* locked = target.Get()) {
        const auto [facing, distance] = Bearing(*locked);
        if (distance > DistanceLock || facing <= AimDirection) Unlock();
    }
    Reload(now);
}

std::pair<float, float> WeaponLauncher::Bearing(const SceneObject& object) const {
    const glm::vec3 offset = object.GetTransform().Position() - GetTransform().Position();
    const float distance = glm::length(offset);
    // Facing is the cosine between the nose and the object. An object at the same position counts
    // as straight ahead, which avoids dividing by zero.
    const float facing = distance > 0.0f ? glm::dot(offset / distance, GetTransform().Forward()) : 1.0f;
    return {facing, distance};
}

void WeaponLauncher::AcquireLock(double now) {
    // The delay runs from the last Unlock: one at 10 s with TimeToLock 2 allows a new lock after
    // 12 s. Until then the current target is left as it is.
    const bool lockAllowed = now > timetolockcount + TimeToLock;
    for (const std::string& tag : TargetTag) {
        const FoundObjects candidates = GetWorld().EachWithTag(tag);
        if (candidates.empty()) continue;
        // An aimed object with this tag takes precedence, and the nearest-candidate scan is
        // skipped for the tag even if the object is too far away to lock.
        if (SceneObject* aimed = AimObject.Get(); aimed && aimed->CompareTag(tag)) {
            if (Bearing(*aimed).second < DistanceLock && lockAllowed) target = aimed;
            continue;
        }
        // The best distance starts afresh for each tag, so a match under a later tag replaces one
        // from an earlier tag even when it is farther away.
        float best = kFarAway;
        for (SceneObject* candidate : candidates) {
            const auto [facing, distance] = Bearing(*candidate);
            if (facing >= AimDirection && distance < best && distance < DistanceLock && lockAllowed) {
                target = candidate;
                best = distance;
            }
        }
    }
}

void WeaponLauncher::Reload(double now) {
    if (Reloading) {
        // The value counts down from 1 to 0: one second into a 4 second reload it is 0.75. The end
        // is compared with game time, so a reload that ran out while the weapon was not selected
        // finishes on its next active frame.
        ReloadingProcess = static_cast<float>((reloadTimeTemp + ReloadTime - now) / ReloadTime);
        if (now >= reloadTimeTemp + ReloadTime) {
            Reloading = false;
            PlayClip(SoundReloaded);
            Ammo = AmmoMax;
        }
    } else if (Ammo <= 0) {
        // Running dry drops the lock and restarts the lock delay. Ammo is refilled when the reload
        // ends, not here.
        Unlock();
        Reloading = true;
        reloadTimeTemp = now;
        PlayClip(SoundReloading);
    }
}

void WeaponLauncher::Unlock() {
    target = nullptr;
    timetolockcount = GetWorld().GetTime().GameTime();
}

// --- GUI ---------------------------------------------------------------------------------------

void WeaponLauncher::OnDrawGui() {
    if (!OnActive) return;
    if (Seeker) {
        // The scan below does not exclude the locked object, so it can receive the lock-on texture
        // over its locked one.
        if (const SceneObject* locked = target.Get()) DrawMarker(*locked, true);
        for (const std::string& tag : TargetTag) {
            for (const SceneObject* candidate : GetWorld().EachWithTag(tag)) {
                const auto [facing, distance] = Bearing(*candidate);
                if (facing >= AimDirection && distance < DistanceLock) DrawMarker(*candidate, false);
            }
        }
    }
    DrawCrosshair();
}

void WeaponLauncher::DrawMarker(const SceneObject& object, bool locked) const {
    const Camera* camera = CurrentCamera.Get();
    auto* gui = GetWorld().GetService<GuiDraw>();
    if (!ShowHUD || !camera || !gui) return;
    const glm::vec3 position = object.GetTransform().Position();
    const Transform& view = camera->GetTransform();
    // Besides narrowing the view, this rejects targets behind the camera before they are
    // projected.
    if (glm::dot(glm::normalize(position - view.Position()), view.Forward()) <= kMarkerViewCone) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    const glm::vec2 point = GuiPointFromScreen({screen.x, screen.y}, camera->ScreenSize().y);
    const TexturePtr& texture = locked ? TargetLockedTexture : TargetLockOnTexture;
    if (texture) gui->DrawTexture(CentredRect(*texture, point), texture);
    if (!locked) return;
    // The distance is measured from the launcher, not the camera, and rounded down: 49.9 shows as
    // 49.
    const int metres = static_cast<int>(std::floor(Bearing(object).second));
    // A car with a name tag is called by the name over it, so the lock and the tag agree.
    const NameTag* tag = object.GetComponent<NameTag>();
    const std::string name = tag && !tag->text.empty() ? tag->text : std::string(object.Name());
    gui->DrawLabel({point.x + 40.0f, point.y, 200.0f, 30.0f}, name + " " + std::to_string(metres) + "m.");
}

void WeaponLauncher::DrawCrosshair() {
    const Camera* camera = CurrentCamera.Get();
    auto* gui = GetWorld().GetService<GuiDraw>();
    if (!ShowCrosshair || !camera || !gui) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(AimPoint);
    const glm::vec2 aim = GuiPointFromScreen({screen.x, screen.y}, camera->ScreenSize().y);
    // The crosshair closes a fifth of the gap per draw: 100 pixels away becomes 80, then 64. The
    // easing therefore depends on the draw rate, not on elapsed time.
    crosshairPos += (aim - crosshairPos) / 5.0f;
    if (CrosshairTexture) gui->DrawTexture(CentredRect(*CrosshairTexture, crosshairPos), CrosshairTexture);
}

}  // namespace gf
