/*
 * Creates and binds the framebuffers a frame passes through, from shadow map and HDR scene to the
 * tone-mapped image. The shadow map is made once in the constructor, while the view-sized buffers
 * are rebuilt by Resize, which has to run before the scene is bound. A frame then goes through
 * BindScene, Resolve and, for a scaled view, BindToneMapped. A name of 0 means that the object
 * does not exist, and several methods branch on that.
 */
#include "app/window/RenderTargets.h"

#include <algorithm>

#include <glm/common.hpp>

#include "app/window/GlApi.h"
#include "app/window/GlTexture.h"
#include "platform/base/Log.h"

namespace gf {

RenderTargets::RenderTargets(int wantedSamples, int shadowMapSize) {
    GLint maxSamples = 1;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a limit of 8, a request for 16 gives 8, and a request for 0 or less gives 1. The
    // initial value of maxSamples stands if the query writes nothing.
    samples_ = std::clamp(wantedSamples, 1, std::max(1, static_cast<int>(maxSamples)));
    GLint maxTexture = 1024;
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    shadowSize_ = std::clamp(shadowMapSize, 0, std::max(1, static_cast<int>(maxTexture)));
    // Both shadow names stay 0, which is how a caller can tell that there is no shadow pass to
    // draw.
    if (shadowSize_ == 0) return;

    shadowDepth_ = CreateTexture2D({shadowSize_, shadowSize_},
                                   {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT}, nullptr, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of comparing a reference depth with the stored one, instead
    // of the depth itself. These calls rely on CreateTexture2D leaving the new texture bound.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadowFbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off; some GL
    // versions otherwise treat the framebuffer as incomplete.
    const GLenum noColor = GL_NONE;
    gl::DrawBuffers(1, &noColor);
    gl::ReadBuffer(GL_NONE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTargets::~RenderTargets() {
    Release();
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowDepth_) gl::DeleteTextures(1, &shadowDepth_);
}

void RenderTargets::Release() {
    // sceneFbo_ stands for the whole view-sized set, so a second call, or one before the first
    // Resize, does nothing. The shadow objects are not part of it.
    if (!sceneFbo_) return;
    gl::DeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) gl::DeleteRenderbuffers(1, &sceneColor_);
    gl::DeleteRenderbuffers(1, &sceneDepth_);
    if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_);
    gl::DeleteTextures(1, &resolvedColor_);
    gl::DeleteFramebuffers(1, &toneMappedFbo_);
    gl::DeleteTextures(1, &toneMappedColor_);
    // Zeroing matters beyond tidiness: Resize tests sceneFbo_ to see whether buffers exist, and
    // Resolve tests resolveFbo_ to see whether a blit is needed.
    sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolvedColor_ = toneMappedFbo_ = toneMappedColor_ = 0;
}

namespace {

// Leaves the new framebuffer bound, which the depth attachment in Resize depends on.
GLuint FramebufferOf(GLenum attachment, GLuint texture) {
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    return fbo;
}

}  // namespace

void RenderTargets::Resize(glm::ivec2 size) {
    // A drawable of 0×0 becomes 1×1, so no buffer is created with an empty side.
    size = glm::max(size, glm::ivec2(1));
    if (size == size_ && sceneFbo_) return;
    Release();
    size_ = size;

    resolvedColor_ = CreateTexture2D(size, {GL_RGBA16F, GL_RGBA, GL_FLOAT}, nullptr, GL_CLAMP_TO_EDGE);
    gl::GenRenderbuffers(1, &sceneDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    // 0 samples: a plain buffer, as the single-sample texture beside it needs.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_DEPTH_COMPONENT24, size.x,
                                       size.y);
    // Both branches end with sceneFbo_ bound, so the depth buffer and the completeness check after
    // them apply to it. Colour and depth must have the same sample count.
    if (samples_ > 1) {
        gl::GenRenderbuffers(1, &sceneColor_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA16F, size.x, size.y);
        resolveFbo_ = FramebufferOf(GL_COLOR_ATTACHMENT0, resolvedColor_);
        gl::GenFramebuffers(1, &sceneFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    } else {
        sceneFbo_ = FramebufferOf(GL_COLOR_ATTACHMENT0, resolvedColor_);
    }
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogWarning("the HDR scene buffer is incomplete; the picture may be missing");
    }

    toneMappedColor_ = CreateTexture2D(size, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}, nullptr, GL_CLAMP_TO_EDGE);
    toneMappedFbo_ = FramebufferOf(GL_COLOR_ATTACHMENT0, toneMappedColor_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::BindScene() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::Viewport(0, 0, size_.x, size_.y);
}

void RenderTargets::Resolve() const {
    if (!resolveFbo_) return;  // drawn into the texture itself
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisample resolve needs source and destination rectangles of equal size, so any scaling
    // has to happen in a later pass.
    gl::BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::BindToneMapped() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, toneMappedFbo_);
    gl::Viewport(0, 0, size_.x, size_.y);
}

void RenderTargets::BindShadow() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
}

}  // namespace gf
