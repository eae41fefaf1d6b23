#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/window/GlProgram.h"

namespace gf {

class GpuTexture;
class LineRenderer;
class MeshPass;
class ParticleSystem;
class World;
struct FrameView;
struct SceneLighting;

/// Particles as camera-facing quads and line renderers as camera-facing ribbons, built on
/// the CPU into one stream each frame. Additive materials (sparks, fire, flashes, ray
/// trails) glow and ignore order; the rest (smoke, dust) blend by alpha, far systems first.
/// Particles without a material draw as soft round dots.
class EffectsPass {
public:
    EffectsPass();
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    /// Draws every visible particle system and line renderer; textures come from `meshes`.
    void Draw(const World& world, const FrameView& view, const SceneLighting& lighting, MeshPass& meshes);

    /// Quads and ribbon segments drawn in the last Draw.
    int QuadsLastFrame() const { return static_cast<int>(vertices_.size() / 6); }
    /// Draw calls of the last Draw: one per batch of one texture and blending.
    int BatchesLastFrame() const { return static_cast<int>(batches_.size()); }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        float mode;  // 0 ribbon, 1 soft dot
    };
    struct Batch {
        std::size_t first;
        std::size_t count;
        bool additive;
        const GpuTexture* texture;
        float distance;
    };

    void AddParticles(const ParticleSystem& system, const FrameView& view, MeshPass& meshes);
    void AddRibbon(const LineRenderer& line, const FrameView& view, MeshPass& meshes);
    void AddQuad(const glm::vec3 corners[4], const glm::vec4& color0, const glm::vec4& color1, float mode);
    void EndBatch(std::size_t first, bool additive, const GpuTexture* texture, const glm::vec3& center,
                  const FrameView& view);

    GlProgram program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace gf
