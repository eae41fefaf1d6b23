#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class SceneObject;

/// An on-screen stick. A pointer that goes down on the Button of this object drags it; the
/// pointer's offset from the middle of the object's rectangle, over half the rectangle's width,
/// is the stick's value (at most 1 long), which feeds two named virtual axes of Input: x the
/// horizontal one, y the vertical one. When the pointer lifts both axes return to 0. Other
/// pointers hold other buttons meanwhile, so the stick and buttons work together.
class VirtualStick : public Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Values closer to the middle than this read 0.
    float deadZone = 0.08f;
    /// A child widget moved to show where the stick is held (optional).
    Ref<SceneObject> knob;

    glm::vec2 Value() const { return value_; }

    void OnUpdate() override;
    void OnDisabled() override;

private:
    void SetValue(glm::vec2 value);

    glm::vec2 value_{0.0f};
};

}  // namespace gf
