#include "app/window/GpuTexture.h"

#include "app/window/GlApi.h"
#include "platform/render/Texture.h"

namespace gf {

std::unique_ptr<GpuTexture> GpuTexture::Upload(const Texture& texture, Encoding encoding) {
    return FromPixels(texture.Width(), texture.Height(), texture.Pixels().data(), false, encoding);
}

std::unique_ptr<GpuTexture> GpuTexture::FromPixels(int width, int height, const std::uint8_t* pixels,
                                                   bool singleChannel, Encoding encoding) {
    std::unique_ptr<GpuTexture> gpu(new GpuTexture());
    gl::GenTextures(1, &gpu->id_);
    gl::BindTexture(GL_TEXTURE_2D, gpu->id_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint internal = encoding == Encoding::Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    GLenum format = GL_RGBA;
    if (singleChannel) {
        internal = GL_R8;
        format = GL_RED;
    }
    gl::TexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = singleChannel ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return gpu;
}

GpuTexture::~GpuTexture() { gl::DeleteTextures(1, &id_); }

void GpuTexture::Bind(int unit) const {
    gl::ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl::BindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace gf
