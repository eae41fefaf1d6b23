#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class SceneObject;

/// Makes its object trail a target from above: every physics step it eases towards a point
/// `height_` above the target and towards the target's rotation, at rates applied to the real
/// length of the last frame (so it keeps following while the game is paused).
class FollowControl : public Component {
public:
    Ref<SceneObject> target_;
    /// Height above the target, world units.
    float height_ = 0.0f;
    /// Position follow rate.
    float speed_ = 0.0f;
    /// Rotation follow rate.
    float rot_speed = 0.0f;

    void OnPhysicsStep() override;
};

}  // namespace gf
