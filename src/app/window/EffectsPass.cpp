/*
 * Draws particles as camera-facing quads and lines as ribbons, all through one shader and one
 * vertex buffer. Each frame Draw refills vertices_ on the CPU, with AddParticles and AddRibbon
 * each closing their range as a Batch. It then sorts the batches, uploads the vertices once and
 * draws range by range. The batches hold borrowed texture pointers and are rebuilt on every Draw.
 */
#include "app/window/EffectsPass.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "app/window/FrameView.h"
#include "app/window/GlApi.h"
#include "app/window/LightingUniforms.h"
#include "app/window/MeshPass.h"
#include "app/window/SceneLighting.h"
#include "app/window/SceneShaders.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr float kAdditiveBrightness = 3.0f;  // glows read as light in HDR

bool IsAdditive(const MaterialPtr& material) { return material && material->blend == BlendMode::Additive; }

// Without a material the colour passes through unchanged.
glm::vec4 Tinted(const glm::vec4& color, const MaterialPtr& material) {
    return material ? color * material->color : color;
}

}  // namespace

// The program is checked before any buffer exists, because a throwing constructor never reaches
// the destructor that deletes them. The attribute locations set here have to match the inputs of
// kEffectVertex.
EffectsPass::EffectsPass() : program_("effects", shaders::kEffectVertex, shaders::kEffectFragment) {
    if (!program_.Valid()) throw std::runtime_error(program_.Error());
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(Vertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl::EnableVertexAttribArray(4);
    gl::VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    gl::BindVertexArray(0);
}

EffectsPass::~EffectsPass() {
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteVertexArrays(1, &vao_);
}

void EffectsPass::AddQuad(const glm::vec3 corners[4], const glm::vec4& color0, const glm::vec4& color1, float mode) {
    // corners: start-left, start-right, end-right, end-left; uv.x runs start → end, uv.y left → right.
    const Vertex a{corners[0], {0, 0}, color0, mode};
    const Vertex b{corners[1], {0, 1}, color0, mode};
    const Vertex c{corners[2], {1, 1}, color1, mode};
    const Vertex d{corners[3], {1, 0}, color1, mode};
    // Two triangles sharing the a-c diagonal, so a quad costs six vertices.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

// Closes the range from `first` to the end of vertices_. A range with no vertices makes no batch,
// and `center` serves only to measure the distance for sorting.
void EffectsPass::EndBatch(std::size_t first, bool additive, const GpuTexture* texture, const glm::vec3& center,
                           const FrameView& view) {
    if (vertices_.size() == first) return;
    batches_.push_back({first, vertices_.size() - first, additive, texture, glm::length(center - view.cameraPosition)});
}

void EffectsPass::AddParticles(const ParticleSystem& system, const FrameView& view, MeshPass& meshes) {
    const std::size_t first = vertices_.size();
    const bool local = !system.main.worldSpace;
    const glm::mat4& toWorld = system.GetTransform().LocalToWorld();
    for (const Particle& particle : system.Particles()) {
        // Particles simulated in local space are moved to the world here; the others are there
        // already.
        const glm::vec3 center = local ? glm::vec3(toWorld * glm::vec4(particle.position, 1.0f)) : particle.position;
        // Size is the full edge length: 0.5 gives corners 0.25 from the centre along each camera
        // axis. A negative size collapses to a point.
        const float half = std::max(particle.size, 0.0f) * 0.5f;
        const glm::vec3 right = view.cameraRight * half;
        const glm::vec3 up = view.cameraUp * half;
        const glm::vec3 corners[4] = {center - right - up, center + right - up, center + right + up,
                                      center - right + up};
        const glm::vec4 color = Tinted(particle.color, system.material);
        AddQuad(corners, color, color, 1.0f);
    }
    const MaterialPtr& material = system.material;
    const GpuTexture* texture = material && material->texture ? meshes.TextureFor(material->texture) : nullptr;
    // The whole system is sorted by its transform's position, not by where its particles are.
    EndBatch(first, IsAdditive(material), texture, system.GetTransform().Position(), view);
}

void EffectsPass::AddRibbon(const LineRenderer& line, const FrameView& view, MeshPass& meshes) {
    const std::vector<glm::vec3> points = line.WorldPositions();
    // Two points are the least that make a segment, and this also keeps `last` above zero for the
    // divisions below.
    if (points.size() < 2) return;
    const std::size_t first = vertices_.size();
    const float last = static_cast<float>(points.size() - 1);
    const auto side = [&](std::size_t i) {
        // The direction at a point runs between its neighbours, clamped at the ends. With four
        // points, index 0 uses 0 to 1, index 1 uses 0 to 2 and index 3 uses 2 to 3.
        const glm::vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        const glm::vec3 across = glm::cross(along, view.cameraPosition - points[i]);
        const float length = glm::length(across);
        const float t = static_cast<float>(i) / last;
        // For widths 0.4 to 0.2 over three points, the middle one has t = 0.5 and width 0.3, so
        // each edge lies 0.15 from the line.
        const float width = glm::mix(line.startWidth, line.endWidth, t);
        // The cross product vanishes where points coincide or the line runs straight at the
        // camera; the ribbon narrows to nothing there instead of dividing by zero.
        return length > 1e-6f ? across / length * (width * 0.5f) : glm::vec3(0.0f);
    };
    glm::vec3 previousSide = side(0);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 nextSide = side(i + 1);
        const glm::vec3 corners[4] = {points[i] - previousSide, points[i] + previousSide, points[i + 1] + nextSide,
                                      points[i + 1] - nextSide};
        const glm::vec4 c0 =
            Tinted(glm::mix(line.startColor, line.endColor, static_cast<float>(i) / last), line.material);
        const glm::vec4 c1 =
            Tinted(glm::mix(line.startColor, line.endColor, static_cast<float>(i + 1) / last), line.material);
        AddQuad(corners, c0, c1, 0.0f);
        // Neighbouring segments share this edge, so the ribbon has no gaps at its bends.
        previousSide = nextSide;
    }
    const MaterialPtr& material = line.material;
    const GpuTexture* texture = material && material->texture ? meshes.TextureFor(material->texture) : nullptr;
    EndBatch(first, IsAdditive(material), texture, (points.front() + points.back()) * 0.5f, view);
}

void EffectsPass::Draw(const World& world, const FrameView& view, const SceneLighting& lighting, MeshPass& meshes) {
    vertices_.clear();
    batches_.clear();
    for (const ParticleSystem* system : world.EachComponent<ParticleSystem>()) {
        if (system->Enabled() && system->ParticleCount() > 0) AddParticles(*system, view, meshes);
    }
    for (const LineRenderer* line : world.EachComponent<LineRenderer>()) {
        if (line->IsVisible()) AddRibbon(*line, view, meshes);
    }
    if (batches_.empty()) return;
    // Alpha-blended batches far to near, then the additive ones, which need no order.
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        // Alpha batches at distances 5 and 20 and an additive one at 10 are drawn as 20, 5, 10.
        // Additive batches compare as equal, so the stable sort keeps them in the order they were
        // added.
        if (a.additive != b.additive) return !a.additive;
        return !a.additive && a.distance > b.distance;
    });

    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                   GL_STREAM_DRAW);
    program_.Use();
    program_.Set("uViewProj", view.viewProj);
    SetLightingUniforms(program_, view, lighting);
    program_.Set("uTexture", 0);
    gl::Enable(GL_BLEND);
    // Effects write no depth, so one can't hide another drawn after it. Culling is off because a
    // ribbon's triangles may wind either way.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    for (const Batch& batch : batches_) {
        program_.Set("uAdditive", batch.additive ? 1 : 0);
        program_.Set("uBrightness", batch.additive ? kAdditiveBrightness : 1.0f);
        program_.Set("uHasTexture", batch.texture ? 1 : 0);
        if (batch.texture) batch.texture->Bind(0);
        // Additive batches add their colour in full, while the others are mixed in by alpha. The
        // choice is made per batch because both kinds share this loop.
        if (batch.additive)
            gl::BlendFunc(GL_ONE, GL_ONE);
        else
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    // Puts back culling, depth writes and blending for whatever is drawn next.
    gl::Enable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

}  // namespace gf
