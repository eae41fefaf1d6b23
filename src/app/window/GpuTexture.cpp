/*
 * Creates GL textures from images or raw pixels and binds them to texture units. Both ways in end
 * in FromPixels, which picks the texel format and wrapping; the object owns the texture id and
 * deletes it when destroyed.
 */
#include "app/window/GpuTexture.h"

#include "app/window/GlApi.h"
#include "app/window/GlTexture.h"
#include "platform/render/Texture.h"

namespace gf {

std::unique_ptr<GpuTexture> GpuTexture::Upload(const Texture& texture, Encoding encoding) {
    return FromPixels(texture.Width(), texture.Height(), texture.Pixels().data(), false, encoding);
}

std::unique_ptr<GpuTexture> GpuTexture::FromPixels(int width, int height, const std::uint8_t* pixels,
                                                   bool singleChannel, Encoding encoding) {
    std::unique_ptr<GpuTexture> gpu(new GpuTexture());
    // Rows are tightly packed: a one-channel row 5 pixels wide takes 5 bytes, where GL's default
    // alignment of 4 would step 8. The default is put back after the upload.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexelFormat texels{encoding == Encoding::Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    // One-channel data overrides the encoding.
    if (singleChannel) texels = {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    gpu->id_ = CreateTexture2D({width, height}, texels, pixels, singleChannel ? GL_CLAMP_TO_EDGE : GL_REPEAT, true);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return gpu;
}

GpuTexture::~GpuTexture() { gl::DeleteTextures(1, &id_); }

void GpuTexture::Bind(int unit) const {
    gl::ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl::BindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace gf
