/*
 * When the tyre handle yields nothing, the object keeps its last rotation.
 */
#include "sandbox/AssignRotation.h"

#include "platform/scene/SceneObject.h"

namespace gf {

void AssignRotation::OnUpdate() {
    if (const SceneObject* wheel = tyre.Get()) GetTransform().SetRotation(wheel->GetTransform().Rotation());
}

}  // namespace gf
