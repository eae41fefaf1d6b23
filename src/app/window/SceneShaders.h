#pragma once

// GLSL 3.30 sources of the scene passes. Colours authored by content (material colours,
// vertex and particle colours) are sRGB and converted to linear light here; light colours
// and emissive values are linear already. Everything is lit in linear HDR and tone mapped
// once, in the post pass.

namespace gf::shaders {

/// The sky's share of a surface's light, the same per pixel and per vertex: the hemisphere's
/// ambient (HemisphereAmbient) and the sky's reflection weighted by a roughness-aware Fresnel
/// term (SkyReflection), with Pow5. The lit programs put it before their sources.
extern const char* const kSkyLight;

/// Lit meshes: sun with filtered shadow, hemisphere ambient with a sky reflection, up to
/// kMaxLocalLights point and spot lights, emissive, distance fog.
inline constexpr int kMaxLocalLights = 8;
/// Where a mesh's vertices go: MODEL and NORMAL_MATRIX (uModel, uNormalMatrix), which the
/// INSTANCED variant takes for up to kMaxInstances copies in one draw (arrays indexed by
/// gl_InstanceID, which costs llvmpipe a gather per vertex: single draws keep plain uniforms).
/// The lit and shadow programs put it before their sources.
inline constexpr int kMaxInstances = 16;
extern const char* const kPlacement;
extern const char* const kLitVertex;
extern const char* const kLitFragment;

/// Lit meshes at low cost: sun, ambient, sky reflection and lamps (diffuse) worked out per
/// vertex, a Blinn-Phong sun highlight among them; texture and fog per pixel. Flat faces under
/// the sun look as they do per pixel; lamps' pools and highlights are spread over triangles.
extern const char* const kVertexLitVertex;
extern const char* const kVertexLitFragment;

/// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

/// The procedural sky behind everything: gradient, sun disc and glow, drifting clouds.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

/// Camera-facing particles and ribbons, unlit, fogged.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;

/// HDR to the screen: exposure, filmic tone curve, sRGB encoding, vignette, dither.
extern const char* const kPostVertex;
extern const char* const kPostFragment;
/// A tone-mapped view smaller than the window, scaled up to it with bilinear filtering (with the
/// post pass's vertex shader).
extern const char* const kUpscaleFragment;

}  // namespace gf::shaders
