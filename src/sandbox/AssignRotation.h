#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class SceneObject;

/// Copies a tyre's world orientation every frame, for parts that turn with a wheel without
/// hanging below it (a hub cap on the car body).
class AssignRotation : public Component {
public:
    Ref<SceneObject> tyre;

    void OnUpdate() override;
};

}  // namespace gf
