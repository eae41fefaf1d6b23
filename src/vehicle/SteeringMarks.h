#pragma once

#include <array>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// Marks the chosen steering (GameManager::Controls_Id: 0 touch, 1 tilt) on the buttons of a
/// steering choice.
class SteeringMarks final : public Component {
public:
    /// The marks of the touch and the tilt button.
    std::array<Ref<SceneObject>, 2> marks;

    void OnUpdate() override;
};

}  // namespace gf
