#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// Hands driving and the chase camera to one car of a set and takes driving away from the
/// others. Bound to on-screen controls in scene content.
class CarSwitch final : public Component {
public:
    /// The switchable cars, each carrying a VehicleControl.
    std::vector<Ref<SceneObject>> Cars;
    /// The object carrying the VehicleCamera.
    Ref<SceneObject> MyCamera;

    /// Cars[current] gets activeControl and becomes the camera's target in chase view, with its
    /// own viewpoints; every other car loses activeControl. The camera's reset body is left as
    /// it is. A `current` outside Cars leaves every car without control and the camera alone.
    void CurrentCarActive(int current);
};

}  // namespace gf
