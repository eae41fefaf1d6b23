#pragma once

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace gf {

/// Something the renderer draws with a material. It is drawn while the component is enabled
/// on an active object: disable it to hide the object without switching off its logic.
class Renderer : public Component {
public:
    /// nullptr draws with a plain white opaque material.
    MaterialPtr material;

    bool IsVisible() const { return IsActiveAndEnabled(); }
};

}  // namespace gf
