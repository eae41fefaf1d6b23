/*
 * Bakes a TrueType font into one square distance-field texture plus metrics, and decodes the UTF-8
 * text to be drawn with it. Load reads the file, packs each covered glyph into rows from the top
 * left and then records kerning; the finished atlas is handed out as const, so Find and Kerning
 * are plain lookups. DecodeUtf8 yields the code points that Find and Kerning take, and marks bad
 * input with U+FFFD, which is itself in the baked set.
 */
#include "app/window/FontAtlas.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace gf {
namespace {

constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The field falls from 128 on the outline to 0 exactly at the padding's edge: 128 / 6 is about
// 21.3 steps per pixel, so 3 pixels outside reads 64. Changing the padding keeps this fit.
constexpr float kDistanceScale = 128.0f / kPadding;  // distance-field steps per pixel

std::vector<char32_t> Coverage() {
    std::vector<char32_t> codepoints;
    // Code points 127 to 159 are control characters without a shape, hence the gap between the two
    // ranges. '?' comes early, so a full atlas is unlikely to cost Find its fallback.
    for (char32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (char32_t c = 160; c < 256; ++c) codepoints.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2022', U'\u2026', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
                       U'\u2605', U'\u25B2', U'\u25BC', U'\u25C0', U'\u25B6', U'\uFFFD'}) {
        codepoints.push_back(c);
    }
    return codepoints;
}

// Order counts: 'A' then 'V' gives 0x4100000056, while 'V' then 'A' is another key.
std::uint64_t PairKey(char32_t a, char32_t b) { return (std::uint64_t{a} << 32) | b; }

}  // namespace

std::shared_ptr<const FontAtlas> FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    // A file that cannot be opened yields no bytes, so the empty check below covers it too. The
    // font info points into fontData_, which must not change while baking.
    atlas->fontData_.assign(std::istreambuf_iterator<char>(file), {});
    stbtt_fontinfo font;
    if (atlas->fontData_.empty() || !stbtt_InitFont(&font, atlas->fontData_.data(), 0)) {
        error = "cannot read the font \"" + path + "\"";
        return nullptr;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kBakeSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    // Descent is negative below the baseline, so subtracting it adds height. With 800, -200 and
    // gap 0, the sum is 1000 units.
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    atlas->pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);

    const std::vector<char32_t> codepoints = Coverage();
    // The border and the one-texel gaps keep linear filtering from picking up a neighbouring
    // glyph.
    int penX = 1;
    int penY = 1;
    int rowHeight = 0;
    for (char32_t c : codepoints) {
        const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(c));
        // Index 0 means the font lacks the character; leaving it out makes Find fall back to '?'.
        // The space is let through regardless.
        if (index == 0 && c != U' ') continue;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
        Glyph glyph;
        glyph.advance = static_cast<float>(advance) * scale;
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&font, scale, index, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as the space, has no bitmap; it is still stored below
        // with its advance and a zero-sized quad.
        if (sdf) {
            // Starts a new row below the tallest glyph of this one: at penX 1000 a glyph 30 wide
            // would need 1031 of 1024 texels.
            if (penX + w + 1 > kAtlasSize) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kAtlasSize) {
                stbtt_FreeSDF(sdf, nullptr);
                break;  // the atlas is full; the rest fall back to '?'
            }
            for (int y = 0; y < h; ++y) {
                std::copy(sdf + y * w, sdf + (y + 1) * w, atlas->pixels_.begin() + (penY + y) * kAtlasSize + penX);
            }
            stbtt_FreeSDF(sdf, nullptr);
            glyph.uvMin = glm::vec2(penX, penY) / static_cast<float>(kAtlasSize);
            glyph.uvMax = glm::vec2(penX + w, penY + h) / static_cast<float>(kAtlasSize);
            glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
            glyph.size = {static_cast<float>(w), static_cast<float>(h)};
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        atlas->glyphs_[c] = glyph;
    }
    for (char32_t a = 32; a < 127; ++a) {
        for (char32_t b = 32; b < 127; ++b) {
            // Only printable ASCII pairs are asked for, and zeros are not stored, since Kerning
            // returns 0 for an absent pair.
            const int kern = stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b));
            if (kern != 0) atlas->kerning_[PairKey(a, b)] = static_cast<float>(kern) * scale;
        }
    }
    return atlas;
}

const Glyph& FontAtlas::Find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find(U'?');
    // Static, so the returned reference stays valid even when '?' is missing as well.
    static const Glyph kNone;
    return it == glyphs_.end() ? kNone : it->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    const auto it = kerning_.find(PairKey(left, right));
    return it == kerning_.end() ? 0.0f : it->second;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a stray
        // continuation byte or an impossible lead.
        const int extra = byte < 0x80           ? 0
                          : (byte >> 5) == 0x6  ? 1
                          : (byte >> 4) == 0xE  ? 2
                          : (byte >> 3) == 0x1E ? 3
                                                : -1;
        // Catches a sequence cut off by the end of the text before the loop below reads past it.
        // For a single byte the limit is one higher, so the last character passes.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. E2 80 93 starts as 2, becomes 0x80 and ends as
        // 0x2013.
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        // A broken sequence consumes only its lead byte, so E2 41 42 gives U+FFFD, 'A', 'B' and no
        // good character is swallowed.
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace gf
