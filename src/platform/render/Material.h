#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace gf {

/// How a surface combines with what is behind it.
enum class BlendMode : std::uint8_t {
    Opaque,       ///< alpha ignored
    Transparent,  ///< blended by alpha, drawn after opaque surfaces
    Additive,     ///< added to what is behind (glows, flashes)
};

/// The look of a surface. Shared between renderers through std::shared_ptr<Material>:
/// changing a shared material changes every renderer that uses it, so give a renderer its own
/// copy to recolour one object.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};     ///< base colour, RGBA in [0, 1], multiplies the texture
    TexturePtr texture;        ///< optional
    glm::vec3 emissive{0.0f};  ///< light given off, linear RGB
    float metallic = 0.0f;     ///< 0..1
    float roughness = 0.5f;    ///< 0 mirror-smooth .. 1 matte
    BlendMode blend = BlendMode::Opaque;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace gf
