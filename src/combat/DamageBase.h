#pragma once

#include <cstdint>
#include <memory>
#include "combat/TagList.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

namespace gf {

/// What damage dealers (projectile hits, ray shots) share: the effect left behind, the firing
/// car reported in every hit, the damage per hit and the tags to spare.
class DamageBase : public Component {
public:
    /// Spawned where the projectile ends.
    std::shared_ptr<const Template> Effect;
    /// The firing car; set by the launcher, sent in every DamagePackage.
    Ref<SceneObject> Owner;
    /// Hit points per message.
    std::int32_t Damage = 20;
    /// Set by the launcher; not consulted by the hit test.
    TagList TargetTag = EnemyTags();
    /// Tags that DoDamageCheck refuses; set by the launcher.
    TagList IgnoreTag;

    /// False when the object's tag is one of IgnoreTag.
    bool DoDamageCheck(const SceneObject& gob) const;

protected:
    /// Sends "ApplyDamage" {Damage, Owner} to `target` (ignored where nothing handles it).
    void SendDamage(SceneObject& target) const;
};

}  // namespace gf
