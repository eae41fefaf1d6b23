#pragma once

#include <glm/vec2.hpp>

namespace gf {

/// The off-screen buffers of a frame: a multisampled HDR colour buffer with depth that the
/// scene is drawn into, the single-sample HDR texture it resolves to for tone mapping (without
/// multisampling the scene is drawn into that texture itself), an 8-bit buffer of the view's
/// size that a view smaller than the window is tone mapped into before it is scaled up, and
/// the sun's shadow map. Needs a current GL context for its whole life.
class RenderTargets {
public:
    /// `wantedSamples` is capped at what the context allows (1 = no multisampling), the shadow
    /// map's side at the context's largest texture (0: no shadow map; ShadowTexture() is then 0).
    RenderTargets(int wantedSamples, int shadowMapSize);
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// Sizes the HDR buffers to the drawable; does nothing when the size is unchanged.
    void Resize(glm::ivec2 size);
    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }

    /// Binds the multisampled HDR buffer for drawing the scene, viewport set.
    void BindScene() const;
    /// Resolves the scene into the texture PostTexture() returns.
    void Resolve() const;
    unsigned PostTexture() const { return resolvedColor_; }
    /// Binds the 8-bit buffer of the view's size for tone mapping, viewport set.
    void BindToneMapped() const;
    unsigned ToneMappedTexture() const { return toneMappedColor_; }

    /// Binds the shadow map for its depth-only pass, viewport set; only when there is one.
    void BindShadow() const;
    unsigned ShadowTexture() const { return shadowDepth_; }
    int ShadowMapSize() const { return shadowSize_; }

private:
    void Release();

    glm::ivec2 size_{0};
    int samples_ = 1;
    int shadowSize_ = 1;
    unsigned sceneFbo_ = 0;
    unsigned sceneColor_ = 0;
    unsigned sceneDepth_ = 0;
    unsigned resolveFbo_ = 0;
    unsigned resolvedColor_ = 0;
    unsigned toneMappedFbo_ = 0;
    unsigned toneMappedColor_ = 0;
    unsigned shadowFbo_ = 0;
    unsigned shadowDepth_ = 0;
};

}  // namespace gf
