#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace gf {

/// One glyph of the atlas, in pixels at the atlas's bake size.
struct Glyph {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec2 offset{0.0f};  ///< from the pen position to the quad's top-left corner, y down
    glm::vec2 size{0.0f};    ///< quad size
    float advance = 0.0f;
};

/// A signed-distance-field atlas of a TrueType font: every glyph is baked once at kBakeSize
/// and drawn crisp at any size by scaling. Covers ASCII, Latin-1 and the few symbols the
/// HUD uses (dashes, bullet, ellipsis, arrows, multiplication sign, degree sign).
class FontAtlas {
public:
    static constexpr float kBakeSize = 48.0f;
    static constexpr int kAtlasSize = 1024;

    /// Bakes the font at `path`; nullptr, with `error` set, when it cannot be read.
    static std::shared_ptr<const FontAtlas> Load(const std::string& path, std::string& error);

    /// The glyph for a code point, or the one for '?' when the font lacks it.
    const Glyph& Find(char32_t codepoint) const;
    /// Extra advance between two code points, in bake-size pixels (kerning).
    float Kerning(char32_t left, char32_t right) const;
    float Ascent() const { return ascent_; }
    float LineHeight() const { return lineHeight_; }
    /// One byte per texel, rows from the top: the distance field, 0.5 on the outline.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    FontAtlas() = default;

    std::vector<std::uint8_t> fontData_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
};

/// Decodes UTF-8; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace gf
