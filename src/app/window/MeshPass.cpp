/*
 * Draws a frame's mesh renderers in three passes from lists that Collect builds once. PlanRuns
 * culls a list and groups copies into runs, DrawRun sends each run, and DrawLit or
 * DrawShadowCasters picks the program between them. Runs point at items inside the lists, and
 * items point at meshes and materials, so those must stay in place from Collect until the last
 * pass. DrawOpaque has to come before DrawTransparent, since it restarts the lit counters that
 * both add to.
 */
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

// The first three columns are the model's axes after placement, so their lengths are its scales
// whatever the rotation. Taking the largest keeps a scaled sphere big enough: scales 1, 2, 3 turn
// a radius of 2 into 6.
float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

/// Materials that draw the same (names aside).
bool SameLook(const Material& a, const Material& b) {
    // A run is drawn with its first item's material, so a field that affects drawing must be
    // compared here or differing copies would be merged.
    return &a == &b || (a.color == b.color && a.texture == b.texture && a.emissive == b.emissive &&
                        a.metallic == b.metallic && a.roughness == b.roughness && a.blend == b.blend);
}

void Add(GpuMesh::Sent& total, GpuMesh::Sent sent) {
    total.calls += sent.calls;
    total.triangles += sent.triangles;
}

// A preprocessor directive needs its own line, hence the newline. It is placed ahead of kPlacement
// because a define acts only on text after it.
constexpr const char* kInstanced = "#define INSTANCED\n";

// Throwing from the constructor means no MeshPass exists with a program that failed to build.
void Require(const GlProgram& program) {
    if (!program.Valid()) throw std::runtime_error(program.Error());
}

}  // namespace

MeshPass::MeshPass(bool perPixelLighting, std::string_view defines)
    : lit_("lit", perPixelLighting ? shaders::kLitVertex : shaders::kVertexLitVertex,
           perPixelLighting ? shaders::kLitFragment : shaders::kVertexLitFragment,
           std::string(defines) + shaders::kPlacement + shaders::kSkyLight),
      litInstanced_("lit instances", perPixelLighting ? shaders::kLitVertex : shaders::kVertexLitVertex,
                    perPixelLighting ? shaders::kLitFragment : shaders::kVertexLitFragment,
                    std::string(defines) + kInstanced + shaders::kPlacement + shaders::kSkyLight),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment, shaders::kPlacement),
      shadowInstanced_("shadow instances", shaders::kShadowVertex, shaders::kShadowFragment,
                       std::string(kInstanced) + shaders::kPlacement) {
    for (const GlProgram* program : {&lit_, &litInstanced_, &shadow_, &shadowInstanced_}) Require(*program);
    defaultMaterial_.name = "default";
}

GpuTexture* MeshPass::TextureFor(const TexturePtr& texture) {
    // Srgb makes sampling return linear values, fit for lighting.
    return textures_.Get(texture, [](const Texture& t) { return GpuTexture::Upload(t, GpuTexture::Encoding::Srgb); });
}

void MeshPass::Collect(const World& world, const FrameView& view) {
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* renderer : world.EachComponent<MeshRenderer>()) {
        if (!renderer->IsVisible()) continue;
        const GpuMesh* mesh = meshes_.Get(renderer->GetMesh());
        if (!mesh) continue;
        // The default material is a member, so the pointer stays good for as long as the pass.
        const Material* material = renderer->material ? renderer->material.get() : &defaultMaterial_;
        const glm::mat4 model = DrawMatrix(renderer->GetTransform(), view.physicsAlpha);
        const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->BoundsCenter(), 1.0f));
        const float scale = MaxScale(model);
        const Item item{mesh, material, model, center, mesh->BoundsRadius() * scale, scale,
                        glm::length(center - view.cameraPosition)};
        (material->blend == BlendMode::Opaque ? opaque_ : transparent_).push_back(item);
    }
    // Near surfaces first lets the depth test reject hidden pixels behind them; blending needs the
    // far ones first. Distance is taken to the centre of the bounds, not to the nearest point.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// Turns the visible items of a list into runs. For copies A, B, A in list order, anyOrder gives a
// run of two A and one B, drawn where the first A stood; without it three runs result, so nothing
// is drawn out of order.
void MeshPass::PlanRuns(const std::vector<Item>& items, const Frustum& frustum, Grouping grouping) {
    const auto joins = [&](const Run& run, const Item& item) {
        const Item& first = *run.items[0];
        return run.count < shaders::kMaxInstances && first.mesh == item.mesh &&
               (!grouping.byMaterial || SameLook(*first.material, *item.material));
    };
    // Runs planned by an earlier call are left alone, so items of different lists never share a
    // run.
    const std::size_t planned = runs_.size();
    for (const Item& item : items) {
        if (grouping.skipAdditive && item.material->blend == BlendMode::Additive) continue;
        if (!frustum.SphereVisible(item.center, item.radius)) continue;
        Run* run = nullptr;
        // Instancing draws whole meshes, so one cut into cells keeps a run to itself and can be
        // culled cell by cell in GpuMesh::Draw.
        if (item.mesh->Cells() == 1) {
            if (grouping.anyOrder) {
                // A full run fails joins, so the search moves on and further copies open another
                // run.
                for (std::size_t i = planned; i < runs_.size() && !run; ++i) {
                    if (joins(runs_[i], item)) run = &runs_[i];
                }
            } else if (runs_.size() > planned && joins(runs_.back(), item)) {
                run = &runs_.back();
            }
        }
        if (run) {
            run->items[static_cast<std::size_t>(run->count++)] = &item;
        } else {
            runs_.push_back({{&item}, 1});
        }
    }
}

void MeshPass::SingleDrawsFirst() {
    // The stable partition keeps near-to-far order on both sides. Transparent runs must not pass
    // through here, as it would break their back-to-front order.
    std::stable_partition(runs_.begin(), runs_.end(), [](const Run& run) { return run.count == 1; });
}

// The program must already be in use and be the variant that suits run.count. Only the first
// run.count matrices are filled and sent.
GpuMesh::Sent MeshPass::DrawRun(const Run& run, GlProgram& program, const Frustum& frustum, bool normals) {
    std::array<glm::mat4, shaders::kMaxInstances> models;
    std::array<glm::mat3, shaders::kMaxInstances> normalMatrices;
    for (int i = 0; i < run.count; ++i) {
        const glm::mat4& model = run.items[static_cast<std::size_t>(i)]->model;
        models[static_cast<std::size_t>(i)] = model;
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // scales a normal's x by 0.5. Shadow draws pass false and skip this cost.
        if (normals) normalMatrices[static_cast<std::size_t>(i)] = glm::mat3(glm::transpose(glm::inverse(model)));
    }
    program.SetArray("uModel", models.data(), run.count);
    if (normals) program.SetArray("uNormalMatrix", normalMatrices.data(), run.count);
    const Item& first = *run.items[0];
    if (run.count == 1) return first.mesh->Draw(frustum, first.model, first.scale);
    return first.mesh->DrawInstances(run.count);
}

void MeshPass::DrawShadowCasters(const SunShadow& shadow) {
    const Frustum frustum(shadow.viewProj);
    // The order leaves shadow_ in use, which the loop over runs below counts on for its single
    // draws.
    for (GlProgram* program : {&shadowInstanced_, &shadow_}) {
        program->Use();
        program->Set("uLightViewProj", shadow.viewProj);
    }
    shadowSent_ = {};
    runs_.clear();
    // No material is set in this pass, so copies may share a run whatever they look like.
    const Grouping casters{.anyOrder = true, .byMaterial = false, .skipAdditive = true};
    PlanRuns(opaque_, frustum, casters);
    PlanRuns(transparent_, frustum, casters);
    SingleDrawsFirst();
    bool instanced = false;
    for (const Run& run : runs_) {
        // Single runs come first, so one switch is enough and the instanced program stays in use
        // to the end.
        if (run.count > 1 && !instanced) {
            shadowInstanced_.Use();
            instanced = true;
        }
        Add(shadowSent_, DrawRun(run, instanced ? shadowInstanced_ : shadow_, frustum, false));
    }
}

// Uniform values belong to a program, so each lit variant needs its own call every frame. It
// leaves that program in use.
void MeshPass::SetFrameUniforms(GlProgram& lit, const FrameView& view, const SceneLighting& lighting,
                                const SunShadow& shadow) {
    lit.Use();
    lit.Set("uViewProj", view.viewProj);
    SetLightingUniforms(lit, view, lighting);
    lit.Set("uTexture", 0);
    lit.Set("uShadowMap", 1);
    lit.Set("uHasShadow", shadow.texture ? 1 : 0);
    lit.Set("uShadowMatrix", shadow.textureMatrix);
    lit.Set("uShadowTexel", shadow.texel);
    lit.Set("uShadowTaps", shadow.taps);
    // The offset grows with the texel's size on the ground: a texel of 0.04 m gives 0.06 m.
    lit.Set("uNormalBias", shadow.worldTexel * 1.5f);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadow.texture);
    // Lights past kMaxLocalLights are dropped from the end of the list, so the order of
    // localLights decides which ones count.
    const int count = static_cast<int>(std::min<std::size_t>(lighting.localLights.size(), shaders::kMaxLocalLights));
    lit.Set("uLightCount", count);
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
        lit.SetArray("uLightPosition", positions, count);
        lit.SetArray("uLightColor", colors, count);
        lit.SetArray("uLightDirection", directions, count);
    }
}

void MeshPass::SetMaterial(GlProgram& lit, const Material& material) {
    lit.Set("uBaseColor", material.color);
    // Converts the colour to linear light with a power of 2.2, so 0.5 becomes about 0.218.
    // Negative parts are raised to zero first because pow is undefined for a negative base.
    lit.Set("uBaseLinear", glm::pow(glm::max(glm::vec3(material.color), glm::vec3(0.0f)), glm::vec3(2.2f)));
    lit.Set("uEmissive", glm::max(material.emissive, glm::vec3(0.0f)));
    lit.Set("uRoughness", material.roughness);
    lit.Set("uMetallic", material.metallic);
    const GpuTexture* texture = material.texture ? TextureFor(material.texture) : nullptr;
    // Without a texture, unit 0 keeps whatever was bound before, and the flag tells the shader so.
    lit.Set("uHasTexture", texture ? 1 : 0);
    if (texture) texture->Bind(0);
}

void MeshPass::DrawLit(const std::vector<Item>& items, const FrameView& view, const SceneLighting& lighting,
                       const SunShadow& shadow) {
    const Frustum frustum(view.viewProj);
    // The test is by address, so callers must pass the member list itself, not a copy.
    const bool transparent = &items == &transparent_;
    runs_.clear();
    PlanRuns(items, frustum, {.anyOrder = !transparent, .byMaterial = true, .skipAdditive = false});
    if (!transparent) SingleDrawsFirst();
    // lit_ is set up last and so is the program in use when the loop starts, as inUse assumes.
    for (GlProgram* program : {&litInstanced_, &lit_}) SetFrameUniforms(*program, view, lighting, shadow);
    GlProgram* inUse = &lit_;
    const Material* current = nullptr;
    for (const Run& run : runs_) {
        GlProgram& program = run.count > 1 ? litInstanced_ : lit_;
        if (&program != inUse) {
            program.Use();
            inUse = &program;
            current = nullptr;  // its material uniforms are its own
        }
        const Material* material = run.items[0]->material;
        // Neighbouring runs that look alike skip the material uniforms, even when their material
        // objects differ.
        if (!current || !SameLook(*material, *current)) {
            SetMaterial(program, *material);
            current = material;
        }
        if (transparent) {
            // Blend mode is part of SameLook, so the first item's mode holds for the whole run.
            if (material->blend == BlendMode::Additive)
                gl::BlendFunc(GL_ONE, GL_ONE);
            else
                gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        Add(litSent_, DrawRun(run, program, frustum, true));
        drawn_ += run.count;
    }
}

void MeshPass::DrawOpaque(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow) {
    drawn_ = 0;
    litSent_ = {};
    DrawLit(opaque_, view, lighting, shadow);
}

void MeshPass::DrawTransparent(const FrameView& view, const SceneLighting& lighting, const SunShadow& shadow) {
    if (transparent_.empty()) return;
    gl::Enable(GL_BLEND);
    // Transparent surfaces are still tested against the depth of opaque ones but write none, so
    // they do not hide each other. Depth writes must come back on afterwards, because clearing the
    // depth buffer obeys this mask too.
    gl::DepthMask(GL_FALSE);
    DrawLit(transparent_, view, lighting, shadow);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

// Collected items hold plain pointers to GPU meshes, so this must not run between Collect and the
// passes that draw them.
void MeshPass::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
}

}  // namespace gf
