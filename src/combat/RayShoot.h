#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "combat/DamageBase.h"
#include "platform/render/LineRenderer.h"

namespace gf {

/// A shot that hits at once along a ray. On its first frame it casts from its position along
/// its forward axis, Range long. A hit sets AimPoint to the hit point and sends "ApplyDamage"
/// {Damage, Owner} to the hit collider's object with no tag test at all (IgnoreTag included);
/// a miss sets AimPoint to position + forward × Range. Explosion, when set, is spawned at
/// AimPoint with the shot's rotation (a DamageBase on it gets the shot's TargetTag); Trail,
/// when set, runs from the shot to AimPoint. The shot object removes itself LifeTime seconds
/// later. Counted in LiveProjectiles while it exists.
class RayShoot final : public DamageBase {
public:
    std::int32_t Range = 10000;
    /// Where the ray ended, world position.
    glm::vec3 AimPoint{0.0f};
    /// Spawned where the ray ends; optional.
    std::shared_ptr<const Template> Explosion;
    /// Seconds until the shot object removes itself.
    float LifeTime = 1.0f;
    /// Drawn from the shot to AimPoint; optional.
    Ref<LineRenderer> Trail;

    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void Shoot();

    bool shot_ = false;
};

}  // namespace gf
