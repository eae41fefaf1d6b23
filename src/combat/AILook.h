#pragma once

#include <string>
#include <vector>

#include "combat/TagList.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class WeaponController;

/// The automatic aimer on a weapon mount (the object it turns). While enabled, every frame:
/// - without a target it searches: per tag of TargetTag in order, the active object strictly
///   nearest and strictly within Distance becomes the target (a later tag's pick replaces an
///   earlier one); the acquisition time is noted and no shot is fired that frame;
/// - with a target it turns toward it (normalised interpolation at frame time ×
///   Brrel_RotaionTime), fires weapon.LaunchWeapon(indexWeapon) when the dot product of the
///   direction to the target and its forward is strictly above 0.9, and drops the target once
///   more than 3 s have passed since the acquisition.
/// The search does not exclude the aimer's own car: its own tag stays out of TargetTag.
class AILook final : public Component {
public:
    /// Seconds a target is kept before searching again.
    static constexpr double kRetargetSeconds = 3.0;
    /// Fires only when the target lies this close to straight ahead (dot product).
    static constexpr float kFireCone = 0.9f;

    TagList TargetTag = EnemyTags();
    float Distance = 1000.0f;
    int indexWeapon = 0;
    Ref<WeaponController> weapon;
    float Brrel_RotaionTime = 0.0f;

    void OnUpdate() override;

    /// The current target, or null.
    SceneObject* Target() const { return target.Get(); }

private:
    void Search();

    Ref<SceneObject> target;
    double timeAIattack = 0.0;
};

}  // namespace gf
