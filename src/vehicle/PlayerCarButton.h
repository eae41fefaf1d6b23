#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class VehicleCamera;

/// Shows the HUD's "back to my car" button while the camera follows another car and the
/// player's car can still be driven (a destroyed or finished car is not handed control again).
class PlayerCarButton final : public Component {
public:
    Ref<VehicleCamera> camera;
    Ref<SceneObject> button;

    void OnUpdate() override;
};

}  // namespace gf
