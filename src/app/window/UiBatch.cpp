/*
 * Collects coloured quads in CPU memory between Begin and End, then uploads them at once and draws
 * them with a single shader. Textured, Glyph and Shape each build four corners and a mode number
 * for the shader, and Push turns these into two triangles in the current draw call. A new call
 * starts when the texture or the clip changes. Quads are painted in the order they were added,
 * with no depth test. Textures are kept as plain pointers, so they must stay alive until End has
 * run.
 */
#include "app/window/UiBatch.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/GlApi.h"
#include "app/window/GpuTexture.h"

namespace gf {
namespace {

// Passes the values through. All four corners of a quad carry the same extra, so interpolation
// leaves the mode and sizes constant across it.
const char* const kVertex = R"(in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aExtra;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vExtra = aExtra;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The mode in vExtra.x picks the branch: 0 image, 1 font, and from 2 up the UiShape values, so
// enum and shader must change together. For shapes vUv is the pixel offset from the centre, and d
// is the distance to the outline, negative inside. The last line turns d into coverage over one
// pixel: -0.5 is opaque, 0 is half, 0.5 is clear. Text does the same with the atlas distance
// around 0.5, using fwidth to keep the edge equally soft at different sizes.
const char* const kFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
uniform sampler2D uImage;
uniform sampler2D uFont;
out vec4 fragColor;

float Box(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int mode = int(vExtra.x + 0.5);
    vec2 halfSize = vExtra.yz;
    vec2 p = vUv;
    vec4 color = vColor;
    if (mode == 0) {
        fragColor = color * texture(uImage, vUv);
        return;
    }
    if (mode == 1) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d), 1e-3) * 0.7;
        fragColor = vec4(color.rgb, color.a * smoothstep(0.5 - w, 0.5 + w, d));
        return;
    }
    float d;
    if (mode == 3) {
        float r = min(halfSize.x, halfSize.y);
        d = abs(length(p) - (r - vExtra.w * 0.5)) - vExtra.w * 0.5;
    } else if (mode == 4) {
        vec2 a = vec2(halfSize.x, 0.0), b = vec2(-halfSize.x, halfSize.y), c = vec2(-halfSize.x, -halfSize.y);
        vec2 e0 = normalize(vec2(b.y - a.y, a.x - b.x));
        vec2 e1 = normalize(vec2(c.y - b.y, b.x - c.x));
        vec2 e2 = normalize(vec2(a.y - c.y, c.x - a.x));
        d = max(max(dot(p - a, e0), dot(p - b, e1)), dot(p - c, e2));
    } else {
        d = Box(p, halfSize, min(vExtra.w, min(halfSize.x, halfSize.y)));
        float shade = 1.0 + 0.12 * p.y / max(halfSize.y, 1.0);
        color.rgb *= shade;
        if (mode == 5) {
            float inner = Box(p, halfSize * vec2(0.7, 0.8), 2.0);
            float groove = step(0.6, fract(p.y / max(halfSize.y, 1.0) * 3.5));
            color.rgb *= inner < 0.0 ? mix(1.0, 0.72, groove) : 1.0;
        } else {
            float rim = smoothstep(-2.5, -0.5, d);
            color.rgb = mix(color.rgb, color.rgb * 1.35 + 0.05, rim * 0.6);
        }
    }
    fragColor = vec4(color.rgb, color.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

}  // namespace

// Needs a current GL context. A shader failure throws before the vertex array and buffer exist,
// which matters because the destructor does not run for a half-built object.
UiBatch::UiBatch() : program_("ui", kVertex, kFragment) {
    if (!program_.Valid()) throw std::runtime_error(program_.Error());
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(Vertex);
    const auto attribute = [](GLuint index, int size, std::size_t offset) {
        gl::EnableVertexAttribArray(index);
        gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // These indices must match the locations the linked program uses for aPosition, aUv, aColor
    // and aExtra; the shader text does not fix them itself.
    attribute(0, 2, offsetof(Vertex, position));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
    attribute(4, 4, offsetof(Vertex, extra));
    gl::BindVertexArray(0);
    // Sampling white and multiplying by the vertex colour gives the plain colour, so untextured
    // quads need no shader branch of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = GpuTexture::FromPixels(1, 1, white, false, GpuTexture::Encoding::Linear);
}

// The GL context must still be current here, as the GL names are released directly.
UiBatch::~UiBatch() {
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteVertexArrays(1, &vao_);
}

// The minimum of 1 keeps the projection from dividing by zero for a window with no area. The clip
// is reset so that one left set in the last frame does not carry over.
void UiBatch::Begin(glm::ivec2 screenSize, const GpuTexture* font) {
    screen_ = glm::max(screenSize, glm::ivec2(1));
    font_ = font;
    vertices_.clear();
    calls_.clear();
    clip_.reset();
}

// Null becomes the white texture before the comparison, so shapes and glyphs, which both pass
// null, share a call: a button face followed by its label is one draw. An image between them would
// make it three.
void UiBatch::Push(const Vertex quad[4], const GpuTexture* texture) {
    if (!texture) texture = white_.get();
    if (calls_.empty() || calls_.back().texture != texture || calls_.back().clip != clip_) {
        calls_.push_back({texture, clip_, vertices_.size(), 0});
    }
    // Corners 0-1-2 and 0-2-3 form the two triangles, so corners must go round the quad in order.
    vertices_.insert(vertices_.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
    calls_.back().count += 6;
}

void UiBatch::Textured(const glm::vec2 corners[4], const GpuTexture* texture, glm::vec2 uvMin, glm::vec2 uvMax,
                       const glm::vec4& color) {
    const glm::vec4 extra(0.0f);
    // The lower corners get uvMax.y, so v runs down the screen and uvMin lands on the upper left
    // corner.
    const Vertex quad[4] = {{corners[0], {uvMin.x, uvMax.y}, color, extra},
                            {corners[1], {uvMax.x, uvMax.y}, color, extra},
                            {corners[2], {uvMax.x, uvMin.y}, color, extra},
                            {corners[3], {uvMin.x, uvMin.y}, color, extra}};
    Push(quad, texture);
}

void UiBatch::Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
    // Mode 1 reads the font from texture unit 1, so the white texture bound to unit 0 is not
    // sampled for glyphs.
    const glm::vec4 extra(1.0f, 0.0f, 0.0f, 0.0f);
    const Vertex quad[4] = {{{min.x, min.y}, {uvMin.x, uvMax.y}, color, extra},
                            {{max.x, min.y}, {uvMax.x, uvMax.y}, color, extra},
                            {{max.x, max.y}, {uvMax.x, uvMin.y}, color, extra},
                            {{min.x, max.y}, {uvMin.x, uvMin.y}, color, extra}};
    Push(quad, nullptr);
}

void UiBatch::Shape(UiShape shape, glm::vec2 center, glm::vec2 half, float radians, const glm::vec4& color, float param,
                    float fillFrom, float fillTo) {
    if (fillTo <= fillFrom || half.x <= 0.0f || half.y <= 0.0f) return;
    const float pad = 1.0f;  // room for the anti-aliased edge
    // The margin is added only at the shape's real ends; a partial fill is cut straight. With
    // half.x 50 and a fill from 0 to 0.4, left is -51 and right is -50 + 40 = -10.
    const float left = -half.x + 2.0f * half.x * fillFrom - (fillFrom <= 0.0f ? pad : 0.0f);
    const float right = -half.x + 2.0f * half.x * fillTo + (fillTo >= 1.0f ? pad : 0.0f);
    const glm::vec2 local[4] = {
        {left, -half.y - pad}, {right, -half.y - pad}, {right, half.y + pad}, {left, half.y + pad}};
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Carries the full half size even for a partial fill, so the outline stays put while the fill
    // line moves.
    const glm::vec4 extra(static_cast<float>(shape), half.x, half.y, param);
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = local[i];
        // Only the position is rotated. The unrotated p goes to the shader as uv, so the distance
        // functions work in the shape's own axes.
        quad[i] = {center + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y), p, color, extra};
    }
    Push(quad, nullptr);
}

// Affects later quads only, because Push stores the clip in force with each call.
void UiBatch::Clip(std::optional<glm::vec4> rect) { clip_ = rect; }

void UiBatch::End() {
    // An empty frame leaves the GL state untouched.
    if (vertices_.empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, screen_.x, screen_.y);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Colour uses straight alpha. Alpha has its own factors so that it accumulates as coverage:
    // 0.5 over 0.5 gives 0.75, where the colour factors would give 0.5.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uProjection", glm::ortho(0.0f, static_cast<float>(screen_.x), 0.0f, static_cast<float>(screen_.y)));
    program_.Set("uImage", 0);
    program_.Set("uFont", 1);
    if (font_) font_->Bind(1);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                   GL_STREAM_DRAW);
    for (const DrawCall& call : calls_) {
        if (call.clip) {
            const glm::vec4 r = *call.clip;
            gl::Enable(GL_SCISSOR_TEST);
            // Scissor wants an origin and a size, while the clip holds min and max: x from 10.2 to
            // 50.7 becomes origin 10, width 41.
            gl::Scissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
                        static_cast<GLsizei>(std::ceil(r.z - r.x)), static_cast<GLsizei>(std::ceil(r.w - r.y)));
        } else {
            // The previous call may have left the scissor on.
            gl::Disable(GL_SCISSOR_TEST);
        }
        if (call.texture) call.texture->Bind(0);
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(call.first), static_cast<GLsizei>(call.count));
    }
    // Scissor and blending are switched off again, but depth test and culling stay disabled, so
    // 3-D drawing that follows must enable what it needs. calls_ is kept for DrawCalls until the
    // next Begin.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

}  // namespace gf
