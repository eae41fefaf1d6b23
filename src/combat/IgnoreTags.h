#pragma once

#include <string>

#include "combat/TagList.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// The hit test shared by weapons and damage dealers: false when the object's tag equals one
/// of `ignoreTags` exactly, true otherwise. Target tags play no part.
inline bool PassesIgnoreTags(const TagList& ignoreTags, const SceneObject& object) {
    for (const std::string& tag : ignoreTags) {
        if (object.CompareTag(tag)) return false;
    }
    return true;
}

}  // namespace gf
