#include "combat/RetireOnDead.h"

#include "core/GameLayers.h"
#include "platform/scene/SceneObject.h"

namespace gf {
namespace {

void MoveToLayer(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.GetTransform().Children()) MoveToLayer(child->Object(), layer);
}

}  // namespace

void RetireOnDead::OnDead(Ref<SceneObject> /*killer*/) { MoveToLayer(Object(), layers::kRetiredCar); }

}  // namespace gf
