#include "app/window/MeshPass.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/exponential.hpp>

#include "app/window/DrawPose.h"
#include "app/window/FrameView.h"
#include "app/window/GlApi.h"
#include "app/window/LightingUniforms.h"
#include "app/window/SceneLighting.h"
#include "app/window/SceneShaders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

void Require(const GlProgram& program) {
    if (!program.Valid()) throw std::runtime_error(program.Error());
}

}  // namespace

MeshPass::MeshPass(bool perPixelLighting, std::string_view defines)
    : lit_("lit", perPixelLighting ? shaders::kLitVertex : shaders::kVertexLitVertex,
           perPixelLighting ? shaders::kLitFragment : shaders::kVertexLitFragment,
           std::string(defines) + shaders::kSkyLight),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment) {
    Require(lit_);
    Require(shadow_);
    defaultMaterial_.name = "default";
}

GpuTexture* MeshPass::TextureFor(const TexturePtr& texture) {
    return textures_.Get(texture, [](const Texture& t) { return GpuTexture::Upload(t, GpuTexture::Encoding::Srgb); });
}

void MeshPass::Collect(const World& world, const FrameView& view) {
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* renderer : world.EachComponent<MeshRenderer>()) {
        if (!renderer->IsVisible()) continue;
        const GpuMesh* mesh = meshes_.Get(renderer->GetMesh(), [](const Mesh& m) { return GpuMesh::Upload(m); });
        if (!mesh) continue;
        const Material* material = renderer->material ? renderer->material.get() : &defaultMaterial_;
        const glm::mat4 model = DrawMatrix(renderer->GetTransform(), view.physicsAlpha);
        const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->BoundsCenter(), 1.0f));
        const float scale = MaxScale(model);
        const Item item{mesh, material, model, center, mesh->BoundsRadius() * scale, scale,
                        glm::length(center - view.cameraPosition)};
        (material->blend == BlendMode::Opaque ? opaque_ : transparent_).push_back(item);
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void MeshPass::DrawShadowCasters(const SunShadow& shadow) {
    const Frustum frustum(shadow.viewProj);
    shadow_.Use();
    shadow_.Set("uLightViewProj", shadow.viewProj);
    shadowCalls_ = 0;
    const auto drawCasters = [&](const std::vector<Item>& items) {
        for (const Item& item : items) {
            if (item.material->blend == BlendMode::Additive || !frustum.SphereVisible(item.center, item.radius))
                continue;
            shadow_.Set("uModel", item.model);
            shadowCalls_ += item.mesh->Draw(frustum, item.model, item.scale);
        }
    };
    drawCasters(opaque_);
    drawCasters(transparent_);
}

void MeshPass::SetFrameUniforms(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow) {
    lit_.Use();
    lit_.Set("uViewProj", view.viewProj);
    SetLightingUniforms(lit_, view, lighting);
    lit_.Set("uTexture", 0);
    lit_.Set("uShadowMap", 1);
    lit_.Set("uHasShadow", shadow.texture ? 1 : 0);
    lit_.Set("uShadowMatrix", shadow.textureMatrix);
    lit_.Set("uShadowTexel", shadow.texel);
    lit_.Set("uShadowTaps", shadow.taps);
    lit_.Set("uNormalBias", shadow.worldTexel * 1.5f);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadow.texture);
    const int count = static_cast<int>(std::min<std::size_t>(lighting.localLights.size(), shaders::kMaxLocalLights));
    lit_.Set("uLightCount", count);
    glm::vec4 positions[shaders::kMaxLocalLights];
    glm::vec4 colors[shaders::kMaxLocalLights];
    glm::vec4 directions[shaders::kMaxLocalLights];
    for (int i = 0; i < count; ++i) {
        const LocalLight& light = lighting.localLights[static_cast<std::size_t>(i)];
        positions[i] = light.positionRange;
        colors[i] = light.colorType;
        directions[i] = light.directionCosCone;
    }
    if (count > 0) {
        lit_.SetArray("uLightPosition", positions, count);
        lit_.SetArray("uLightColor", colors, count);
        lit_.SetArray("uLightDirection", directions, count);
    }
}

void MeshPass::SetMaterial(const Material& material) {
    lit_.Set("uBaseColor", material.color);
    lit_.Set("uBaseLinear", glm::pow(glm::max(glm::vec3(material.color), glm::vec3(0.0f)), glm::vec3(2.2f)));
    lit_.Set("uEmissive", glm::max(material.emissive, glm::vec3(0.0f)));
    lit_.Set("uRoughness", material.roughness);
    lit_.Set("uMetallic", material.metallic);
    const GpuTexture* texture = material.texture ? TextureFor(material.texture) : nullptr;
    lit_.Set("uHasTexture", texture ? 1 : 0);
    if (texture) texture->Bind(0);
}

void MeshPass::DrawLit(const std::vector<Item>& items, const FrameView& view, const SceneLighting& lighting,
                       const SunShadow& shadow) {
    const Frustum frustum(view.viewProj);
    SetFrameUniforms(view, lighting, shadow);
    const Material* current = nullptr;
    for (const Item& item : items) {
        if (!frustum.SphereVisible(item.center, item.radius)) continue;
        if (item.material != current) {
            SetMaterial(*item.material);
            current = item.material;
        }
        if (&items == &transparent_) {
            if (item.material->blend == BlendMode::Additive)
                gl::BlendFunc(GL_ONE, GL_ONE);
            else
                gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        lit_.Set("uModel", item.model);
        lit_.Set("uNormalMatrix", glm::transpose(glm::inverse(item.model)));
        litCalls_ += item.mesh->Draw(frustum, item.model, item.scale);
        ++drawn_;
    }
}

void MeshPass::DrawOpaque(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow) {
    drawn_ = 0;
    litCalls_ = 0;
    DrawLit(opaque_, view, lighting, shadow);
}

void MeshPass::DrawTransparent(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow) {
    if (transparent_.empty()) return;
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    DrawLit(transparent_, view, lighting, shadow);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

void MeshPass::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
}

}  // namespace gf
