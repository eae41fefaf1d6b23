/*
 * Copies the frame's camera position, sun, ambient and fog values into a shader program's
 * uniforms. They go over unscaled, so the shaders must read them in the units and spaces the
 * caller supplies.
 */
#include "app/window/LightingUniforms.h"

#include "app/window/FrameView.h"
#include "app/window/GlProgram.h"
#include "app/window/SceneLighting.h"

namespace gf {

void SetLightingUniforms(GlProgram& program, const FrameView& view, const SceneLighting& lighting) {
    program.Set("uCameraPos", view.cameraPosition);
    program.Set("uSunDirection", lighting.sunDirection);
    program.Set("uSunColor", lighting.sunColor);
    program.Set("uSkyAmbient", lighting.skyAmbient);
    program.Set("uGroundAmbient", lighting.groundAmbient);
    program.Set("uFogColor", lighting.fogColor);
    program.Set("uFogDensity", lighting.fogDensity);
}

}  // namespace gf
