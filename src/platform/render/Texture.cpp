/*
 * Checks size and byte count before building a texture, so a Texture's dimensions match its pixel
 * data.
 */
#include "platform/render/Texture.h"

#include "platform/base/Log.h"

namespace gf {

std::shared_ptr<const Texture> Texture::Create(std::string name, int width, int height,
                                               std::vector<std::uint8_t> rgba) {
    // Comes before the casts below, which would turn a negative side into a huge unsigned number.
    if (width <= 0 || height <= 0) {
        LogWarning("texture '" + name + "': size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not positive");
        return nullptr;
    }
    // Widened before multiplying, so the product isn't computed in int; 2x3 pixels need 24 bytes.
    const auto expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (rgba.size() != expected) {
        LogWarning("texture '" + name + "': " + std::to_string(rgba.size()) + " bytes, " + std::to_string(expected) +
                   " expected for RGBA");
        return nullptr;
    }
    // std::make_shared can't reach the private constructor, hence the plain new.
    return std::shared_ptr<const Texture>(new Texture(std::move(name), width, height, std::move(rgba)));
}

}  // namespace gf
