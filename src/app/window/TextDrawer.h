#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace gf {

class FontAtlas;
class UiBatch;

/// A block of text to lay out in a rectangle (screen pixels, origin bottom-left).
struct TextBlock {
    std::string_view text;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float pixelSize = 16.0f;  ///< glyph height in screen pixels
    glm::vec4 color{1.0f};
    float alignX = 0.0f;  ///< 0 left, 0.5 centre, 1 right
    float alignY = 0.0f;  ///< 0 top, 0.5 middle, 1 bottom
};

/// Lays text out on the font atlas: lines split at '\n' and wrapped at spaces to the block's
/// width, aligned in the block, with kerning. Light text gets a soft drop shadow so it reads
/// over the 3-D view.
class TextDrawer {
public:
    explicit TextDrawer(std::shared_ptr<const FontAtlas> font) : font_(std::move(font)) {}

    void Draw(UiBatch& batch, const TextBlock& block) const;
    /// The lines `block` breaks into.
    std::vector<std::u32string> Lines(const TextBlock& block) const;
    /// Width in pixels of one line at `pixelSize`.
    float LineWidth(const std::u32string& line, float pixelSize) const;

private:
    void DrawLine(UiBatch& batch, const std::u32string& line, glm::vec2 pen, float scale, const glm::vec4& color) const;

    std::shared_ptr<const FontAtlas> font_;
};

}  // namespace gf
