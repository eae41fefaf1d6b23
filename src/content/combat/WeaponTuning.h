#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

/// What a launcher fires.
enum class ShotKind { Bullet, Missile, Ray };

/// The numbers of one weapon of a loadout.
struct LauncherTuning {
    std::string name = "Gun";
    ShotKind kind = ShotKind::Bullet;
    float fireRate = 0.1f;
    float spread = 1.0f;
    int ammo = 10;
    float reloadTime = 1.0f;
    int numBullet = 1;
    bool infinityAmmo = false;
    /// Hit points per hit (per collider for a blast).
    int damage = 20;
    /// Seconds a projectile lives (bullet, missile, ray shot).
    float lifetime = 2.0f;
    /// Bullet speed in m/s; missiles take it per step-second (see MoverMissile).
    float speed = 80.0f;
    float speedMax = 80.0f;
    float speedMult = 1.0f;
    /// Missiles: blast radius and push.
    float explosionRadius = 20.0f;
    float explosionForce = 1000.0f;
    /// Ray shots: ray length.
    float range = 400.0f;
    /// Lock-on.
    bool seeker = false;
    float distanceLock = 200.0f;
    float timeToLock = 2.0f;
    float aimDirection = 0.8f;
    /// Barrel points used in turn (1 or 2).
    int barrels = 1;
};

/// A car's hit points and weapons, in the order the dashboard's weapon buttons select them.
struct WeaponLoadout {
    float hp = 100.0f;
    std::vector<LauncherTuning> launchers;
    /// The longest lifetime of any of its projectiles.
    float LongestLifetime() const;
};

struct WeaponLoadoutLoad {
    WeaponLoadout loadout;
    std::vector<std::string> problems;
};

/// Reads a loadout file (JSON, `//` comments allowed): "hp" and "launchers": [{"name",
/// "kind": "bullet" | "missile" | "ray", "fireRate", "spread", "ammo", "reloadTime",
/// "numBullet", "infinityAmmo", "damage", "lifetime", "speed", "speedMax", "speedMult",
/// "explosionRadius", "explosionForce", "range", "seeker", "distanceLock", "timeToLock",
/// "aimDirection", "barrels"}…]. A bad field keeps its default and is reported; a file that
/// cannot be read or parsed gives 100 HP and no weapons. Never throws; problems are logged.
WeaponLoadoutLoad ParseWeaponLoadout(std::string_view text, const std::string& sourceName);
/// data/weapons/<name>.json.
WeaponLoadoutLoad LoadNamedLoadout(std::string_view name);

}  // namespace gf
