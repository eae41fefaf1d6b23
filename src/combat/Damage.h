#pragma once

#include "combat/DamageBase.h"

namespace gf {

/// The hit of a projectile: decides when it hits or goes off, reports the damage and removes
/// the projectile.
///
/// Start: when Owner itself carries a collider, the projectile's collider ignores it and every
/// active collider under the Owner's root.
/// Frame: with HitedActive false or TimeActive > 0, it goes off once TimeActive seconds have
/// passed since its start.
/// Contact (with HitedActive): an object (the hit body's, else the collider's) that
/// DoDamageCheck accepts and whose tag differs from the projectile's own is hit: a direct hit
/// (not Explosive) sends it "ApplyDamage" {Damage, Owner}; then the projectile goes off.
/// Going off (Active): Effect is spawned for 3 s; an Explosive projectile damages and pushes
/// every accepted collider within ExplosionRadius (one message per collider, the shooter's and
/// the directly hit car's included); the projectile is removed at the end of the frame.
class Damage final : public DamageBase {
public:
    /// Seconds an Effect stays.
    static constexpr double kEffectSeconds = 3.0;
    /// Upward modifier of the blast push.
    static constexpr float kUpwardsModifier = 3.0f;

    bool Explosive = false;
    float ExplosionRadius = 20.0f;
    float ExplosionForce = 1000.0f;
    /// Goes off on contact.
    bool HitedActive = true;
    /// Seconds after start for a timed activation.
    float TimeActive = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void OnCollisionBegan(const Collision& collision) override;

    /// Goes off now: effect, blast when Explosive, projectile removed. Once per projectile.
    void Active();

private:
    void ExplosionDamage();

    double timetemp = 0.0;
    bool activated_ = false;
};

}  // namespace gf
