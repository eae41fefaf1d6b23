/*
 * Breaks a text block into lines, places them in the block's rectangle and adds one quad per
 * visible glyph to a UiBatch. Draw gets the lines from Lines, measures each with LineWidth for
 * alignment, and hands it to DrawLine with a pen on the baseline. Font metrics are in the atlas's
 * bake size and are scaled by pixelSize / kBakeSize. The font is dereferenced without a test, so a
 * TextDrawer must be built with a loaded one.
 */
#include "app/window/TextDrawer.h"

#include <algorithm>

#include "app/window/FontAtlas.h"
#include "app/window/UiBatch.h"

namespace gf {
namespace {

float Luminance(const glm::vec4& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

}  // namespace

// Sums advances plus the kerning between neighbours, then scales once. The last character has no
// kerning pair, and an empty line measures 0.
float TextDrawer::LineWidth(const std::u32string& line, float pixelSize) const {
    const float scale = pixelSize / FontAtlas::kBakeSize;
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += font_->Find(line[i]).advance;
        if (i + 1 < line.size()) width += font_->Kerning(line[i], line[i + 1]);
    }
    return width * scale;
}

std::vector<std::u32string> TextDrawer::Lines(const TextBlock& block) const {
    std::vector<std::u32string> lines;
    const float maxWidth = block.max.x - block.min.x;
    // Decoding comes before wrapping, so a cut falls between code points and cannot split a
    // multi-byte character.
    const std::u32string text = DecodeUtf8(block.text);
    std::size_t start = 0;
    // With <= a final newline still yields an empty last line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        std::u32string paragraph = text.substr(start, end - start);
        // Greedy wrap at spaces; a single word wider than the block stays whole.
        while (maxWidth > 0.0f && LineWidth(paragraph, block.pixelSize) > maxWidth) {
            // Starts at the last space and steps left until the part before it fits, so the line
            // takes as many words as possible.
            std::size_t cut = paragraph.rfind(U' ');
            while (cut != std::u32string::npos && cut > 0 &&
                   LineWidth(paragraph.substr(0, cut), block.pixelSize) > maxWidth) {
                cut = paragraph.rfind(U' ', cut - 1);
            }
            // No usable space is left. Going on with npos would loop forever, since npos + 1 wraps
            // to 0 and erase would remove nothing.
            if (cut == std::u32string::npos || cut == 0) break;
            lines.push_back(paragraph.substr(0, cut));
            // Removes the space at the cut as well, so the next line does not start with it.
            paragraph.erase(0, cut + 1);
        }
        lines.push_back(paragraph);
        start = end + 1;
    }
    return lines;
}

// Advances and kerns exactly as LineWidth does; if the two differ, centred and right-aligned text
// shifts.
void TextDrawer::DrawLine(UiBatch& batch, const std::u32string& line, glm::vec2 pen, float scale,
                          const glm::vec4& color) const {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph& glyph = font_->Find(line[i]);
        // A glyph with no width adds no quad but still moves the pen.
        if (glyph.size.x > 0.0f) {
            // The glyph's offset.y counts downwards while the screen's y goes up, hence the
            // subtraction: a negative offset puts the top above the baseline.
            const glm::vec2 topLeft(pen.x + glyph.offset.x * scale, pen.y - glyph.offset.y * scale);
            batch.Glyph({topLeft.x, topLeft.y - glyph.size.y * scale}, {topLeft.x + glyph.size.x * scale, topLeft.y},
                        glyph.uvMin, glyph.uvMax, color);
        }
        pen.x += glyph.advance * scale;
        if (i + 1 < line.size()) pen.x += font_->Kerning(line[i], line[i + 1]) * scale;
    }
}

void TextDrawer::Draw(UiBatch& batch, const TextBlock& block) const {
    if (block.text.empty() || block.pixelSize <= 0.0f || block.color.w <= 0.0f) return;
    const float scale = block.pixelSize / FontAtlas::kBakeSize;
    const float lineHeight = font_->LineHeight() * scale;
    const std::vector<std::u32string> lines = Lines(block);
    const float total = lineHeight * static_cast<float>(lines.size());
    // alignY shares out the spare height. In a block from 0 to 100 with 40 pixels of text, 0.5
    // gives a top of 100 - 60 * 0.5 = 70.
    const float top = block.max.y - (block.max.y - block.min.y - total) * block.alignY;
    const bool shadow = Luminance(block.color) > 0.5f;
    // Right and down by 6% of the text size but at least one pixel: 16 pixel text moves 1, 50
    // pixel text moves 3.
    const glm::vec2 shadowOffset(std::max(1.0f, block.pixelSize * 0.06f), -std::max(1.0f, block.pixelSize * 0.06f));
    // Pass 0 lays down the shadows of all lines before pass 1 draws the text, so no line's shadow
    // darkens another line's glyphs. Dark text starts at pass 1.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const glm::vec4 color = pass == 0 ? glm::vec4(0.0f, 0.0f, 0.0f, block.color.w * 0.45f) : block.color;
        const glm::vec2 offset = pass == 0 ? shadowOffset : glm::vec2(0.0f);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float width = LineWidth(lines[i], block.pixelSize);
            const float x = block.min.x + (block.max.x - block.min.x - width) * block.alignX;
            const float baseline = top - font_->Ascent() * scale - lineHeight * static_cast<float>(i);
            DrawLine(batch, lines[i], glm::vec2(x, baseline) + offset, scale, color);
        }
    }
}

}  // namespace gf
