#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Template.h"

namespace gf {

class SceneObject;

/// The material of glowing particles: added to what lies behind them, so fire and sparks
/// brighten the scene instead of covering it.
MaterialPtr GlowMaterial();

/// A quick burst on `root`: `count` glowing sparks of `color` thrown out at up to `speed` m/s,
/// shrinking and fading within half a second, and a flash of light reaching `lightRange`
/// metres that fades in a quarter second. Bullet and ray impacts, muzzle flashes.
void AddSparkBurst(SceneObject& root, const glm::vec4& color, int count, float speed, float size, float lightRange);

/// A fireball under `root` (`scale` 1 is a missile's, about 8 m across): a white-hot core,
/// rolling flames, dark smoke that rises and spreads, sparks that fall, and a fading flash of
/// light. Every layer bursts when its object becomes active, so a blast can wait switched off
/// inside a car until the car is destroyed.
void AddBlast(SceneObject& root, float scale);

/// A burning wreck on `wreck` (its z axis pointing up): a column of smoke that widens and thins
/// as it rises, glowing flames at its foot.
void AddWreckFire(SceneObject& wreck);

/// Small dark shards for an ExplosionObject to throw.
std::shared_ptr<const Template> DebrisTemplate();

}  // namespace gf
