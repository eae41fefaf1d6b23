#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

/// What a launcher fires.
enum class ShotKind { Bullet, Missile, Ray };

/// The numbers of one weapon of a loadout, with the limits a loadout file must keep to.
struct LauncherTuning {
    std::string name = "Gun";
    ShotKind kind = ShotKind::Bullet;
    float fireRate = 0.1f;    ///< seconds between shots, 0 to 60
    float spread = 1.0f;      ///< 0 to 90
    int ammo = 10;            ///< shots per magazine, 1 to 100000
    float reloadTime = 1.0f;  ///< seconds, above 0 and at most 600
    int numBullet = 1;        ///< projectiles per shot, 1 to 20
    bool infinityAmmo = false;
    /// Hit points per hit (per collider for a blast), 1 to 100000.
    int damage = 20;
    /// Seconds a projectile lives (bullet, missile, ray shot), above 0 and at most 30.
    float lifetime = 2.0f;
    /// Bullet speed in m/s; missiles take it per step-second (see MoverMissile). Each 0 to 100000.
    float speed = 80.0f;
    float speedMax = 80.0f;
    float speedMult = 1.0f;
    /// Missiles: blast radius (above 0, at most 500 m) and push (0 to 1e8).
    float explosionRadius = 20.0f;
    float explosionForce = 1000.0f;
    /// Ray shots: ray length, above 0 and at most 5000 m.
    float range = 400.0f;
    /// Lock-on: distance above 0 and at most 5000 m, time 0 to 60 s, aim -1 to 1.
    bool seeker = false;
    float distanceLock = 200.0f;
    float timeToLock = 2.0f;
    float aimDirection = 0.8f;
    /// Barrel points used in turn (1 or 2; a file may say up to 16, more than 2 count as 2).
    int barrels = 1;
};

/// A car's hit points and weapons, in the order the dashboard's weapon buttons select them.
struct WeaponLoadout {
    float hp = 100.0f;  ///< above 0 and at most 1e6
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
/// "aimDirection", "barrels"}…] (at most 16 launchers). A bad field keeps its default and is reported; a file that
/// cannot be read or parsed gives 100 HP and no weapons. Never throws; problems are logged.
WeaponLoadoutLoad ParseWeaponLoadout(std::string_view text, const std::string& sourceName);
/// data/weapons/<name>.json.
WeaponLoadoutLoad LoadNamedLoadout(std::string_view name);

}  // namespace gf
