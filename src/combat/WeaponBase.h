#pragma once

#include <glm/vec3.hpp>

#include "combat/TagList.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// What launchers and projectile movers share: who fired, what to home on, which tags to seek
/// and which to spare.
class WeaponBase : public Component {
public:
    /// The firing car; set by the launcher.
    Ref<SceneObject> Owner;
    /// Homing target; set by the launcher from its lock.
    Ref<SceneObject> Target;
    /// Tags searched by a seeking missile.
    TagList TargetTag = EnemyTags();
    /// Tags that DoDamageCheck refuses.
    TagList IgnoreTag;
    /// On a launcher: projectiles get a launch force. On a bullet: it flies by physics.
    bool RigidbodyProjectile = false;
    /// Barrel spin given on each shot, degrees per second about the spun part's own axes.
    glm::vec3 TorqueSpeedAxis{0.0f};
    /// The part a launcher spins.
    Ref<SceneObject> TorqueObject;

    /// False when the object's tag is one of IgnoreTag.
    bool DoDamageCheck(const SceneObject& gob) const;
};

}  // namespace gf
