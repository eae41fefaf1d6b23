#pragma once

#include <cstdint>
#include <memory>

namespace gf {

class Texture;

/// A GL 2-D texture with mipmaps and repeat wrapping.
class GpuTexture {
public:
    enum class Encoding : std::uint8_t {
        Srgb,    ///< colour images: sampled as linear values (lit surfaces)
        Linear,  ///< data and UI images: sampled as stored
    };

    static std::unique_ptr<GpuTexture> Upload(const Texture& texture, Encoding encoding);
    /// From raw pixels: RGBA8, or one channel when `singleChannel` (font atlases).
    static std::unique_ptr<GpuTexture> FromPixels(int width, int height, const std::uint8_t* pixels, bool singleChannel,
                                                  Encoding encoding);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void Bind(int unit) const;
    unsigned Id() const { return id_; }

private:
    GpuTexture() = default;

    unsigned id_ = 0;
};

}  // namespace gf
