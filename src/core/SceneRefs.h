#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// Switches a referenced object on or off; an empty reference (unset, or its object destroyed)
/// is skipped.
inline void SetActiveIfSet(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* target = object.Get()) target->SetActive(active);
}

/// The referenced object is set and active itself.
inline bool IsActiveSelf(const Ref<SceneObject>& object) {
    const SceneObject* target = object.Get();
    return target && target->ActiveSelf();
}

}  // namespace gf
