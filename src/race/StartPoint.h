#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// The start area's trigger: the first car (tag "Enemy" or "Player") whose collider enters it
/// raises `Barrier`. Nothing lowers it again.
class StartPoint final : public Component {
public:
    Ref<SceneObject> Barrier;

    void OnTriggerEntered(Collider& other) override;
};

}  // namespace gf
