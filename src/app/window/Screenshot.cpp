/*
 * Reads the drawn window back from OpenGL and saves such pixels as a PNG; both functions share one
 * layout, tightly packed RGBA8 with the top row first.
 */
#include "app/window/Screenshot.h"

#include <stb_image_write.h>

#include "app/window/GlApi.h"

namespace gf {

std::vector<std::uint8_t> ReadBackBuffer(glm::ivec2 size) {
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // OpenGL returns the bottom row first, so rows are copied in reverse: at height 3, output row
    // 0 comes from row 2.
    for (int y = 0; y < size.y; ++y) {
        const auto from =
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(size.y - 1 - y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(row),
                  topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    return topDown;
}

std::string WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
    // The size check keeps the PNG writer from reading past the end of a short buffer.
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        return "no picture to save";
    }
    // The window is opaque: RGB without the alpha channel, compressed hard, keeps files small.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    // This is a global of stb_image_write, so it stays at 9 for later PNG writes too.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
        return "cannot write \"" + path + "\"";
    }
    return "";
}

}  // namespace gf
