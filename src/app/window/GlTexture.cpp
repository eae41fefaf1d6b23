/*
 * Creates a texture in a single call and hands the caller the id, which it must delete.
 */
#include "app/window/GlTexture.h"

namespace gf {

GLuint CreateTexture2D(glm::ivec2 size, TexelFormat texels, const void* pixels, GLint wrap, bool mipmaps) {
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::TexImage2D(GL_TEXTURE_2D, 0, texels.internal, size.x, size.y, 0, texels.format, texels.type, pixels);
    // Has to follow the upload, since the smaller levels are computed from level 0.
    if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
    // GL's default filter expects mipmaps; without them the texture would be incomplete and not
    // sample properly.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

}  // namespace gf
