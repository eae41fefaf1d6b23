#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "app/window/DeviceCache.h"
#include "app/window/GlProgram.h"
#include "app/window/GpuMesh.h"
#include "app/window/GpuMeshLibrary.h"
#include "app/window/GpuTexture.h"
#include "app/window/SceneShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace gf {

class World;
struct FrameView;
struct SceneLighting;

/// The sun's shadow map as the lit pass reads it.
struct SunShadow {
    glm::mat4 viewProj{1.0f};       ///< world to the shadow map's clip space
    glm::mat4 textureMatrix{1.0f};  ///< world to shadow-map texture coordinates and depth
    float texel = 0.0f;             ///< one shadow-map texel in texture coordinates
    float worldTexel = 0.0f;        ///< one shadow-map texel in metres
    int taps = 12;                  ///< samples per pixel of the soft edge
    unsigned texture = 0;           ///< 0: no shadows
};

/// Draws every visible MeshRenderer: into the shadow map, then opaque surfaces front to
/// back, then transparent and additive ones back to front. Copies of one geometry with one
/// look of material (wheels, lamps, repeated props) go in one instanced draw: the opaque ones
/// where the nearest of them comes, the transparent ones where they follow each other. GPU
/// copies of meshes and textures are made the first time they are drawn and dropped once
/// content lets them go.
class MeshPass {
public:
    /// Lights pixels, or else vertices (see SceneShaders.h); `defines` pick the lit shader's
    /// variant (SUN_SHADOWS).
    explicit MeshPass(bool perPixelLighting = true, std::string_view defines = {});

    /// Gathers the frame's mesh renderers at their drawing poses.
    void Collect(const World& world, const FrameView& view);
    void DrawShadowCasters(const SunShadow& shadow);
    void DrawOpaque(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow);
    void DrawTransparent(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow);
    /// Releases GPU copies of meshes and textures that content no longer holds.
    void Sweep();

    /// Renderers drawn in the last DrawOpaque / DrawTransparent (after culling).
    int DrawnLastFrame() const { return drawn_; }
    /// Draw calls of the last frame's shadow, opaque and transparent passes.
    int DrawCallsLastFrame() const { return litSent_.calls + shadowSent_.calls; }
    /// Triangles they sent (shadow casters' included).
    int TrianglesLastFrame() const { return litSent_.triangles + shadowSent_.triangles; }
    /// Texture copies, shared with other passes that draw content textures on lit surfaces.
    GpuTexture* TextureFor(const TexturePtr& texture);

private:
    struct Item {
        const GpuMesh* mesh;
        const Material* material;
        glm::mat4 model;
        glm::vec3 center;  // world-space bounds sphere
        float radius;
        float scale;     // the model matrix's largest axis scale
        float distance;  // from the camera
    };

    /// Up to kMaxInstances items drawn in one call (one item when its mesh is cut into cells,
    /// which are culled one by one).
    struct Run {
        std::array<const Item*, shaders::kMaxInstances> items;
        int count;
    };
    /// How PlanRuns may gather items into runs.
    struct Grouping {
        bool anyOrder;      ///< with any earlier copy, else only with the one just before
        bool byMaterial;    ///< copies look alike too (the lit passes), else share the mesh only
        bool skipAdditive;  ///< additive glows are left out (they cast no shadow)
    };

    /// Adds the items that meet `frustum` to runs_.
    void PlanRuns(const std::vector<Item>& items, const Frustum& frustum, Grouping grouping);
    /// Puts the runs of one item before the instanced ones (keeping each side's order), so a
    /// pass switches programs once.
    void SingleDrawsFirst();
    /// Sets the run's model (and, with `normals`, normal) matrices on `program` and draws it.
    GpuMesh::Sent DrawRun(const Run& run, GlProgram& program, const Frustum& frustum, bool normals);
    void DrawLit(const std::vector<Item>& items, const FrameView& view, const SceneLighting& lighting,
                 const SunShadow& shadow);
    void SetFrameUniforms(GlProgram& lit, const FrameView& view, const SceneLighting& lighting,
                          const SunShadow& shadow);
    void SetMaterial(GlProgram& lit, const Material& material);

    // Each program in two variants (see kPlacement): one copy a draw, and instanced runs.
    GlProgram lit_;
    GlProgram litInstanced_;
    GlProgram shadow_;
    GlProgram shadowInstanced_;
    GpuMeshLibrary meshes_;
    DeviceCache<Texture, GpuTexture> textures_;
    Material defaultMaterial_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Run> runs_;
    int drawn_ = 0;
    GpuMesh::Sent litSent_;
    GpuMesh::Sent shadowSent_;
};

}  // namespace gf
