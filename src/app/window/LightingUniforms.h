#pragma once

namespace gf {

class GlProgram;
struct FrameView;
struct SceneLighting;

/// Sets the camera, sun, ambient and fog uniforms every lit or fogged program shares
/// ("uCameraPos", "uSunDirection", "uSunColor", "uSkyAmbient", "uGroundAmbient", "uFogColor",
/// "uFogDensity"). A program without one of them ignores it. `program` must be in use.
void SetLightingUniforms(GlProgram& program, const FrameView& view, const SceneLighting& lighting);

}  // namespace gf
