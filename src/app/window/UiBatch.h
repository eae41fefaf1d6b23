#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/window/GlProgram.h"

namespace gf {

class GpuTexture;

/// Procedural shapes the UI shader draws from a distance function, so buttons, pedals and
/// dials look finished without image files.
enum class UiShape : std::uint8_t {
    Box = 2,    ///< rounded rectangle; `param` is the corner radius in pixels
    Ring = 3,   ///< circle outline; `param` is the line width in pixels
    Arrow = 4,  ///< a triangle pointing along the quad's +x
    Pedal = 5,  ///< rounded plate with grip grooves
};

/// Screen-space 2-D drawing for the UI: textured quads, distance-field text and procedural
/// shapes, batched into as few draws as the textures allow. Coordinates are pixels with the
/// origin at the bottom-left; colours are sRGB with straight alpha, blended over the picture.
class UiBatch {
public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Starts a frame at `screenSize` pixels; `font` is the text atlas (may be null).
    void Begin(glm::ivec2 screenSize, const GpuTexture* font);
    /// A quad with corners in counter-clockwise order from the lower-left, showing `texture`
    /// (null: plain colour) from uvMin to uvMax.
    void Textured(const glm::vec2 corners[4], const GpuTexture* texture, glm::vec2 uvMin, glm::vec2 uvMax,
                  const glm::vec4& color);
    /// A glyph quad from the font atlas.
    void Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
    /// A shape centred at `center` with half-size `half`, turned `radians` counter-clockwise.
    /// Only the part from `fillFrom` to `fillTo` (fractions of the width, left to right) is drawn.
    void Shape(UiShape shape, glm::vec2 center, glm::vec2 half, float radians, const glm::vec4& color, float param,
               float fillFrom = 0.0f, float fillTo = 1.0f);
    /// Clips what follows to a rectangle (min, max in pixels), or stops clipping.
    void Clip(std::optional<glm::vec4> rect);
    /// Draws everything added since Begin.
    void End();
    /// Draw calls the last End made: one per run of quads with one texture and clip.
    int DrawCalls() const { return static_cast<int>(calls_.size()); }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 extra;  // mode, half size x, half size y, parameter
    };
    struct DrawCall {
        const GpuTexture* texture;
        std::optional<glm::vec4> clip;
        std::size_t first;
        std::size_t count;
    };

    void Push(const Vertex quad[4], const GpuTexture* texture);

    GlProgram program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<DrawCall> calls_;
    std::optional<glm::vec4> clip_;
    glm::ivec2 screen_{1};
    const GpuTexture* font_ = nullptr;
    std::unique_ptr<GpuTexture> white_;  // stands in for "no texture"
};

}  // namespace gf
