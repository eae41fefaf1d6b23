#pragma once

#include <glm/vec2.hpp>

#include "app/window/GlApi.h"

namespace gf {

/// How a texture's texels are stored and how its pixels arrive.
struct TexelFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

/// Creates a 2-D texture of `size`, bound on the active unit, with linear filtering (and
/// mipmaps built from `pixels` when asked) and `wrap` on both axes. Null pixels leave the
/// texels undefined, for a render target.
GLuint CreateTexture2D(glm::ivec2 size, TexelFormat texels, const void* pixels, GLint wrap, bool mipmaps = false);

}  // namespace gf
