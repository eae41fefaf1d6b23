#pragma once

#include <glm/vec2.hpp>

#include "app/window/EffectsPass.h"
#include "app/window/GlProgram.h"
#include "app/window/MeshPass.h"
#include "app/window/RenderTargets.h"
#include "platform/render/RenderQuality.h"

namespace gf {

class Camera;
class World;
struct SceneLighting;

/// What one drawn frame contained, for benchmarks and tests.
struct SceneStats {
    int cameras = 0;
    int meshes = 0;
    int effectQuads = 0;
    int drawCalls = 0;  ///< shadow casters, meshes, sky, effect batches and the tone-mapping pass
    int meshTriangles = 0;  ///< triangles of the meshes drawn, shadow casters' included
};

/// Draws the 3-D view of a world into the window's default framebuffer: for every enabled
/// camera in Depth order, the sun's shadow map, opaque meshes, the sky, transparent meshes,
/// particles and ribbons, all in linear HDR with multisampling; then one tone-mapping pass
/// to the screen, which also scales a view drawn at a lower resolution up to the window. The
/// UI is drawn over it afterwards at the window's own resolution. Needs a current GL 3.3 context.
class SceneRenderer {
public:
    /// Throws std::runtime_error when a shader does not build on this context.
    explicit SceneRenderer(const QualityProfile& quality = ProfileOf(RenderQuality::High));

    /// Draws the frame at `drawableSize` pixels.
    SceneStats Draw(const World& world, glm::ivec2 drawableSize);
    int Samples() const { return targets_.Samples(); }
    /// The size the 3-D view is drawn at for a window of `drawableSize`.
    glm::ivec2 ViewSize(glm::ivec2 drawableSize) const;

private:
    void DrawCamera(const World& world, const Camera& camera, bool first, SceneStats& stats);
    void DrawSky(const FrameView& view, const SceneLighting& lighting);
    void DrawShadowMap(const FrameView& view, const SceneLighting& lighting, SunShadow& shadow);
    void ToneMap(glm::ivec2 drawableSize);

    RenderTargets targets_;
    MeshPass meshes_;
    EffectsPass effects_;
    GlProgram sky_;
    GlProgram post_;
    GlProgram upscale_;
    float renderScale_;
    int shadowTaps_;
    int localLights_;
    unsigned emptyVao_ = 0;
    long long frames_ = 0;
    float exposure_ = 1.0f;  // the first camera's, for tone mapping
};

}  // namespace gf
