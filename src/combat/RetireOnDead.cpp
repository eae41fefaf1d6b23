#include "combat/RetireOnDead.h"

#include "core/GameLayers.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gf {
namespace {

// Wheels keep their own layer: it lets their rays feel the ground and nothing that flies
// (a shot under a wreck's wheel is no road, and it is gone by the next frame).
void MoveToLayer(SceneObject& object, int layer) {
    if (object.GetComponent<WheelCollider>()) return;
    object.SetLayer(layer);
    for (Transform* child : object.GetTransform().Children()) MoveToLayer(child->Object(), layer);
}

}  // namespace

void RetireOnDead::OnDead(Ref<SceneObject> /*killer*/) { MoveToLayer(Object(), layers::kRetiredCar); }

}  // namespace gf
