#pragma once

#include <glm/vec3.hpp>

#include "platform/base/Handle.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace gf {

/// Makes a drawn lamp glow with its light: every frame of a drawn run the lens's own material
/// gives off `dim` plus `lit` scaled by how bright the light is against `fullIntensity`.
/// Without a light the lens stays at `dim`.
class LampGlow final : public Component {
public:
    static constexpr bool kShowsOnly = true;
    Ref<Light> light;
    MaterialPtr lens;
    glm::vec3 dim{0.0f};
    glm::vec3 lit{1.0f};
    float fullIntensity = 8.0f;

    void OnUpdate() override;
};

}  // namespace gf
