#pragma once

#include "combat/DamageManager.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

/// Passes hit reports on: a car's colliders sit on its "Body" child, where blasts and ray
/// shots deliver their "ApplyDamage"; this relay hands each one to the car's DamageManager.
class DamageRelay final : public Component {
public:
    Ref<SceneObject> target;

    void ApplyDamage(DamagePackage package);
    static constexpr auto kMessages = MessageTable(On<&DamageRelay::ApplyDamage>(kApplyDamage));
};

}  // namespace gf
