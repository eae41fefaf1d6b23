#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class Button;

/// Shows a lock over a button while the button is not interactable (a locked level).
class LockedMark : public Component {
public:
    Ref<Button> button;
    Ref<SceneObject> mark;

    void OnAfterUpdate() override;
};

}  // namespace gf
