/*
 * Draws a world through its enabled cameras into one HDR target, then tone maps the result to the
 * window. Draw sets the GL state and runs the cameras in depth order, and DrawCamera gathers
 * light, collects meshes, renders the shadow map and then the scene. The first camera is special:
 * it clears the colour, draws the sky and sets the exposure for the whole picture. Passes that
 * change depth or culling state put it back for the next one, except ToneMap, whose changes are
 * undone at the start of the next Draw.
 */
#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/FrameView.h"
#include "app/window/GlApi.h"
#include "app/window/LightingUniforms.h"
#include "app/window/SceneLighting.h"
#include "app/window/SceneShaders.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr float kShadowReach = 70.0f;  // metres ahead of the camera that cast sharp shadows
constexpr float kShadowDepthRange = 250.0f;
constexpr int kSweepEveryFrames = 300;

FrameView ViewOf(const Camera& camera, const World& world) {
    FrameView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.viewProj = view.projection * view.view;
    const Transform& transform = camera.GetTransform();
    view.cameraPosition = transform.Position();
    view.cameraForward = transform.Forward();
    view.cameraRight = transform.Right();
    view.cameraUp = transform.Up();
    view.physicsAlpha = std::clamp(world.GetTime().PhysicsAlpha(), 0.0f, 1.0f);
    view.realTime = static_cast<float>(world.GetTime().RealTime());
    return view;
}

std::vector<Camera*> CamerasByDepth(const World& world) {
    std::vector<Camera*> cameras = world.FindComponents<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->Enabled(); });
    // A stable sort keeps cameras of equal depth in the order they were found, so the camera that
    // draws the sky does not change between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

// These switches are compiled into the shaders by the constructor, so a change of quality needs a
// new renderer.
std::string DefinesOf(const QualityProfile& quality) {
    std::string defines;
    if (quality.shadowMapSize > 0) defines += "#define SUN_SHADOWS\n";
    if (quality.clouds) defines += "#define CLOUDS\n";
    return defines;
}

}  // namespace

SceneRenderer::SceneRenderer(const QualityProfile& quality)
    : targets_(quality.msaaSamples, quality.shadowMapSize),
      meshes_(quality.fullLighting, DefinesOf(quality)),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment, DefinesOf(quality)),
      post_("post", shaders::kPostVertex, shaders::kPostFragment),
      upscale_("upscale", shaders::kPostVertex, shaders::kUpscaleFragment),
      renderScale_(std::clamp(quality.renderScale, 0.25f, 1.0f)),
      shadowTaps_(quality.shadowTaps),
      localLights_(std::clamp(quality.localLights, 0, shaders::kMaxLocalLights)) {
    if (!sky_.Valid()) throw std::runtime_error(sky_.Error());
    if (!post_.Valid()) throw std::runtime_error(post_.Error());
    if (!upscale_.Valid()) throw std::runtime_error(upscale_.Error());
    // Core-profile GL refuses to draw without a vertex array bound, even when, as in the
    // full-screen passes, no vertex attributes are supplied.
    gl::GenVertexArrays(1, &emptyVao_);
}

void SceneRenderer::DrawShadowMap(const FrameView& view, const SceneLighting& lighting, SunShadow& shadow) {
    // The box is 84 m wide (radius 42) and centred 35 m ahead, so along the view it runs from
    // about 7 m behind the camera to 77 m in front.
    const float radius = kShadowReach * 0.6f;
    const glm::vec3 center = view.cameraPosition + view.cameraForward * (kShadowReach * 0.5f);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun uses
    // Z instead.
    const glm::vec3 up = std::abs(lighting.sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // A view that only turns, so snapping the box to whole texels keeps shadow edges still
    // while the camera moves.
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), -lighting.sunDirection, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(center, 1.0f));
    const float mapSize = static_cast<float>(targets_.ShadowMapSize());
    // Metres covered by one shadow texel: 84 / 2048 is about 0.041. A centre at x = 1.0 then snaps
    // down to 24 texels, about 0.984.
    const float worldTexel = 2.0f * radius / mapSize;
    c.x = std::floor(c.x / worldTexel) * worldTexel;
    c.y = std::floor(c.y / worldTexel) * worldTexel;
    // ortho measures near and far along -Z, hence the negated c.z: a centre at -30 gives -220 to
    // 280. The range behind the centre takes in casters between the box and the sun.
    const glm::mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                            -c.z - kShadowDepthRange, -c.z + kShadowDepthRange);
    shadow.viewProj = projection * lightView;
    // Moves clip coordinates from -1..1 to the 0..1 used for texture lookup and depth comparison:
    // -1 becomes 0, and 1 stays 1.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadow.textureMatrix = bias * shadow.viewProj;
    shadow.texel = 1.0f / mapSize;
    shadow.taps = shadowTaps_;
    shadow.worldTexel = worldTexel;
    shadow.texture = targets_.ShadowTexture();

    targets_.BindShadow();
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // With culling off, surfaces cast a shadow whichever side faces the sun. The polygon offset
    // pushes stored depths away from the light, so that lit surfaces do not shadow themselves.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    meshes_.DrawShadowCasters(shadow);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Enable(GL_CULL_FACE);
}

void SceneRenderer::DrawSky(const FrameView& view, const SceneLighting& lighting) {
    sky_.Use();
    sky_.Set("uInverseViewProj", glm::inverse(view.viewProj));
    SetLightingUniforms(sky_, view, lighting);
    sky_.Set("uZenith", lighting.skyZenith);
    sky_.Set("uHorizon", lighting.skyHorizon);
    sky_.Set("uGround", lighting.ground);
    sky_.Set("uTime", view.realTime);
    // Lets fragments at the cleared depth of 1 pass, which GL_LESS would reject. Depth writes are
    // off, so the sky cannot hide what is drawn after it.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::Enable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
    gl::DepthFunc(GL_LESS);
}

void SceneRenderer::DrawCamera(const World& world, const Camera& camera, bool first, SceneStats& stats) {
    const FrameView view = ViewOf(camera, world);
    const SceneLighting lighting = SceneLighting::Gather(world, view.cameraPosition, localLights_);
    // The cameras share one tone-mapping pass, so only one exposure can apply.
    if (first) exposure_ = lighting.exposure;
    // Has to precede the shadow, opaque and transparent passes: they are not given the world and
    // draw what was collected here.
    meshes_.Collect(world, view);
    SunShadow shadow;
    if (targets_.ShadowTexture()) DrawShadowMap(view, lighting, shadow);

    // Comes after the shadow pass, which leaves its own framebuffer and viewport bound.
    targets_.BindScene();
    if (first) {
        gl::ClearColor(lighting.skyHorizon.x, lighting.skyHorizon.y, lighting.skyHorizon.z, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Later cameras keep the picture so far and clear only depth, so their objects draw over
        // it regardless of distance.
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    meshes_.DrawOpaque(view, lighting, shadow);
    // Drawn after the opaque meshes, so the depth test discards covered sky pixels, and before the
    // transparent ones, which need the sky behind them to blend with.
    if (first) DrawSky(view, lighting);
    meshes_.DrawTransparent(view, lighting, shadow);
    effects_.Draw(world, view, lighting, meshes_);
    stats.meshes += meshes_.DrawnLastFrame();
    stats.meshTriangles += meshes_.TrianglesLastFrame();
    stats.effectQuads += effects_.QuadsLastFrame();
    stats.drawCalls += meshes_.DrawCallsLastFrame() + effects_.BatchesLastFrame() + (first ? 1 : 0);
    ++stats.cameras;
}

void SceneRenderer::ToneMap(glm::ivec2 drawableSize) {
    // A smaller view is tone mapped at its own size and then scaled up, which costs a fraction
    // of tone mapping every pixel of the window.
    const bool scaled = targets_.Size() != drawableSize;
    if (scaled) {
        targets_.BindToneMapped();
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, drawableSize.x, drawableSize.y);
    }
    // Depth testing would let the window's own depth buffer reject the full-screen triangle, and
    // culling could drop it because of its winding.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    post_.Use();
    post_.Set("uScene", 0);
    post_.Set("uExposure", exposure_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, targets_.PostTexture());
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    if (!scaled) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, drawableSize.x, drawableSize.y);
    upscale_.Use();
    upscale_.Set("uImage", 0);
    // Texture unit 0 and the empty vertex array are still active from the first pass, so only the
    // image changes.
    gl::BindTexture(GL_TEXTURE_2D, targets_.ToneMappedTexture());
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

glm::ivec2 SceneRenderer::ViewSize(glm::ivec2 drawableSize) const {
    // At a scale of 0.75, 1920×1080 becomes 1440×810. The lower limit of 1 covers a window with no
    // area.
    const glm::vec2 scaled = glm::round(glm::vec2(drawableSize) * renderScale_);
    return glm::max(glm::ivec2(scaled), glm::ivec2(1));
}

SceneStats SceneRenderer::Draw(const World& world, glm::ivec2 drawableSize) {
    SceneStats stats;
    targets_.Resize(ViewSize(drawableSize));
    // Set anew each frame, because ToneMap ends with depth testing and culling switched off.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // meshes wind clockwise seen from the front
    gl::Disable(GL_BLEND);

    const std::vector<Camera*> cameras = CamerasByDepth(world);
    exposure_ = 1.0f;
    // Without a camera nothing else would clear the target, and the previous picture would be tone
    // mapped again. The exposure of 1 leaves this dark grey unscaled.
    if (cameras.empty()) {
        targets_.BindScene();
        gl::ClearColor(0.02f, 0.02f, 0.03f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(world, *cameras[i], i == 0, stats);
    // Done once after the last camera, since they all draw into the same buffer and tone mapping
    // reads the resolved texture.
    targets_.Resolve();
    ToneMap(drawableSize);
    ++stats.drawCalls;
    if (++frames_ % kSweepEveryFrames == 0) meshes_.Sweep();
    return stats;
}

}  // namespace gf
