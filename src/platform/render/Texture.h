#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gf {

/// An image in memory: tightly packed RGBA, 8 bits per channel, rows from the top. Content
/// draws textures procedurally; they are shared as std::shared_ptr<const Texture>.
class Texture {
public:
    /// Returns nullptr, with a warning naming the texture, unless the size is positive and
    /// `rgba` holds exactly width × height × 4 bytes.
    static std::shared_ptr<const Texture> Create(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }

private:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
        : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {}

    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace gf
