#pragma once

#include <cstdint>

#include "platform/base/Handle.h"

namespace gf {

class SceneObject;

/// The payload of a hit report: how many hit points to subtract and who dealt them.
struct DamagePackage {
    std::int32_t Damage = 0;
    /// The attacking car's root object; may be empty.
    Ref<SceneObject> Owner;
};

}  // namespace gf
