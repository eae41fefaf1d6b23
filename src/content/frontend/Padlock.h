#pragma once

#include "content/hud/HudWidgets.h"

namespace gf {

class SceneObject;
class World;

/// A lock mark of `size` canvas units drawn from a ring (the shackle) and a rounded body, with
/// an optional caption beneath; it lets pointers through.
SceneObject& AddPadlock(World& world, SceneObject& parent, const char* name, const WidgetPlace& place, float size,
                        const char* caption = nullptr);

}  // namespace gf
