/*
 * GLSL bodies for the passes of a frame: lit meshes per pixel or per vertex, shadow depth, sky,
 * effects, tone mapping and upscaling. None of the strings has a #version line, so whatever builds
 * a program has to put that first, then the INSTANCED, SUN_SHADOWS or CLOUDS defines, then the
 * shared blocks, then the stage itself. kPlacement has to precede the three vertex stages that use
 * MODEL; kSkyLight has to precede kLitFragment and kVertexLitVertex, which call its functions.
 * Varyings tie each vertex stage to its fragment stage by name and type, and uniforms are set by
 * name, so a rename has to be made on both sides.
 */
#include "app/window/SceneShaders.h"

namespace gf::shaders {

// HemisphereAmbient turns N.y from -1..1 into a 0..1 weight: a floor gets the sky colour, a
// ceiling the ground colour, a wall the even mix. SkyReflection mixes the same two colours by the
// height of the mirrored ray. Its Fresnel term rises at grazing angles towards 1 - roughness,
// never below F0, so at roughness 1 it stays at F0 and the last factor leaves 30% of the
// reflection. N and V must be unit vectors, with V pointing to the camera.
const char* const kSkyLight = R"(uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
float Pow5(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}
vec3 HemisphereAmbient(vec3 N) { return mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5); }
vec3 SkyReflection(vec3 N, vec3 V, vec3 F0, float roughness) {
    vec3 R = reflect(-V, N);
    vec3 environment = mix(uGroundAmbient, uSkyAmbient * 1.6, smoothstep(-0.2, 0.3, R.y));
    float NdotV = max(dot(N, V), 0.0);
    vec3 fresnel = F0 + (max(vec3(1.0 - roughness), F0) - F0) * Pow5(1.0 - NdotV);
    return environment * fresnel * (1.0 - roughness * 0.7);
}
)";

// Both branches define the same two macros, so one main() compiles for single and instanced draws.
// A stage that named uModel directly would fail to compile with INSTANCED, where it is an array.
// The literal 16 must stay equal to kMaxInstances, since a larger gl_InstanceID would index past
// the arrays.
const char* const kPlacement = R"(#ifdef INSTANCED
uniform mat4 uModel[16];
uniform mat3 uNormalMatrix[16];
#define MODEL uModel[gl_InstanceID]
#define NORMAL_MATRIX uNormalMatrix[gl_InstanceID]
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
)";

// The normal is normalised before use, so uNormalBias is a length in world units whatever the
// model's scale. Moving the shadow lookup that far off the surface keeps a face from shadowing
// itself; gl_Position uses the unmoved point. SUN_SHADOWS has to be defined for both stages or
// neither, because vShadow exists only with it.
const char* const kLitVertex = R"(in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef SUN_SHADOWS
out vec4 vShadow;
#endif
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(NORMAL_MATRIX * aNormal);
    vUv = aUv;
    vColor = aColor;
#ifdef SUN_SHADOWS
    vShadow = uShadowMatrix * vec4(world.xyz + vNormal * uNormalBias, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Each lamp packs its range in uLightPosition.w, a spot flag in uLightColor.w and the cosine of
// its outer cone in uLightDirection.w. The window term is 0 at d = range, so a lamp ends there
// without a visible edge; range must not be 0 and uLightCount must not exceed 8. An outer cosine
// of 0.8 gives an inner one of 0.85. Shade multiplies by PI to cancel the division in its diffuse
// term. Texels skip ToLinear and so have to arrive linear. Points outside the shadow map count as
// lit, and shadows fade out over its outer 5%.
const char* const kLitFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#ifdef SUN_SHADOWS
in vec4 vShadow;
#endif
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform float uRoughness;
uniform float uMetallic;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uHasShadow;
uniform float uShadowTexel;
uniform int uShadowTaps;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDirection[8];
out vec4 fragColor;
const float PI = 3.14159265;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

#ifdef SUN_SHADOWS
float SunShadow() {
    if (uHasShadow == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Up to 12 taps of a disc (any first few spread round it), rotated per pixel so the
    // banding turns into fine noise.
    const vec2 taps[12] = vec2[](vec2(-0.326, -0.406), vec2(0.519, 0.767), vec2(0.473, -0.480),
        vec2(-0.696, 0.457), vec2(-0.840, -0.074), vec2(0.896, 0.412), vec2(0.185, -0.893),
        vec2(-0.203, 0.621), vec2(0.962, -0.195), vec2(0.507, 0.064), vec2(-0.322, -0.933),
        vec2(-0.792, -0.598));
    float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    float lit = 0.0;
    int count = clamp(uShadowTaps, 1, 12);
    for (int i = 0; i < count; ++i) {
        lit += texture(uShadowMap, vec3(p.xy + turn * taps[i] * uShadowTexel * 2.0, p.z));
    }
    lit /= float(count);
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit, smoothstep(0.0, 0.05, min(edge.x, edge.y)));
}
#else
float SunShadow() { return 1.0; }
#endif

vec3 Shade(vec3 N, vec3 V, vec3 L, vec3 radiance, vec3 albedo, float roughness, float metallic) {
    float NdotL = max(dot(N, L), 0.0);
    if (NdotL <= 0.0) return vec3(0.0);
    vec3 H = normalize(L + V);
    float NdotV = max(dot(N, V), 1e-3);
    float NdotH = max(dot(N, H), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * d * d);
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float G = NdotV / (NdotV * (1.0 - k) + k) * NdotL / (NdotL * (1.0 - k) + k);
    vec3 F0 = mix(vec3(0.04), albedo, metallic);
    vec3 F = F0 + (1.0 - F0) * Pow5(1.0 - max(dot(H, V), 0.0));
    vec3 specular = D * G * F / (4.0 * NdotV * NdotL + 1e-4);
    vec3 diffuse = (1.0 - F) * (1.0 - metallic) * albedo / PI;
    return (diffuse + specular) * radiance * NdotL * PI;
}

void main() {
    vec3 albedo = ToLinear(uBaseColor.rgb) * ToLinear(vColor.rgb);
    float alpha = uBaseColor.a * vColor.a;
    if (uHasTexture != 0) {
        vec4 texel = texture(uTexture, vUv);
        albedo *= texel.rgb;
        alpha *= texel.a;
    }
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 toCamera = uCameraPos - vWorld;
    float distance = length(toCamera);
    vec3 V = toCamera / max(distance, 1e-4);
    float roughness = clamp(uRoughness, 0.04, 1.0);
    float metallic = clamp(uMetallic, 0.0, 1.0);

    vec3 color = Shade(N, V, uSunDirection, uSunColor * SunShadow(), albedo, roughness, metallic);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 L = toLight / max(d, 1e-4);
        float range = uLightPosition[i].w;
        float q = d / range;
        float window = clamp(1.0 - q * q * q * q, 0.0, 1.0);
        float falloff = window * window / (d * d + 1.0);
        if (uLightColor[i].w > 0.5) {
            float cosOuter = uLightDirection[i].w;
            float cosInner = mix(cosOuter, 1.0, 0.25);
            falloff *= smoothstep(cosOuter, cosInner, dot(-L, uLightDirection[i].xyz));
        }
        color += Shade(N, V, L, uLightColor[i].rgb * falloff, albedo, roughness, metallic);
    }

    color += HemisphereAmbient(N) * albedo * (1.0 - metallic);
    color += SkyReflection(N, V, mix(vec3(0.04), albedo, metallic), roughness);
    color += uEmissive;

    float fog = 1.0 - exp(-pow(distance * uFogDensity, 1.6));
    float towardsSun = max(dot(-V, uSunDirection), 0.0);
    towardsSun *= towardsSun;
    towardsSun *= towardsSun;
    vec3 fogColor = uFogColor + uSunColor * 0.08 * towardsSun * towardsSun;
    fragColor = vec4(mix(color, fogColor, fog), alpha);
}
)";

// Diffuse light and highlight leave in separate varyings because the fragment stage multiplies
// only the diffuse part by the texture. uBaseLinear must hold the linear form of uBaseColor's rgb,
// as only the alpha of uBaseColor is read here. Shininess is 2 / roughness^4: roughness 0.5 gives
// 32, and below about 0.42 the cap of 64 holds. Lamps use the same position, colour and direction
// packing and the same falloff as kLitFragment.
const char* const kVertexLitVertex = R"(in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;
uniform vec3 uBaseLinear;
uniform float uRoughness;
uniform float uMetallic;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDirection[8];
out vec3 vWorld;
out vec2 vUv;
out vec4 vAlbedo;
out vec3 vDiffuse;
out vec3 vSpecular;
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vec3 N = normalize(NORMAL_MATRIX * aNormal);
    vec3 V = normalize(uCameraPos - world.xyz);
    if (dot(N, V) < 0.0) N = -N;  // the side the camera sees, as two-sided pixels do
    vec3 albedo = uBaseLinear * pow(max(aColor.rgb, vec3(0.0)), vec3(2.2));
    vAlbedo = vec4(albedo, uBaseColor.a * aColor.a);
    float roughness = clamp(uRoughness, 0.04, 1.0);
    float metallic = clamp(uMetallic, 0.0, 1.0);

    float NdotL = max(dot(N, uSunDirection), 0.0);
    vec3 diffuse = uSunColor * NdotL + HemisphereAmbient(N);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - world.xyz;
        float d = length(toLight);
        vec3 L = toLight / max(d, 1e-4);
        float q = d / uLightPosition[i].w;
        float window = clamp(1.0 - q * q * q * q, 0.0, 1.0);
        float falloff = window * window / (d * d + 1.0);
        if (uLightColor[i].w > 0.5) {
            float cosOuter = uLightDirection[i].w;
            falloff *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.25), dot(-L, uLightDirection[i].xyz));
        }
        diffuse += uLightColor[i].rgb * falloff * max(dot(N, L), 0.0);
    }
    vDiffuse = diffuse * (1.0 - metallic);

    // The sun's highlight, kept broad enough for vertices to carry it, and the sky's reflection.
    float a = roughness * roughness;
    float shininess = min(2.0 / max(a * a, 1e-3), 64.0);
    vec3 F0 = mix(vec3(0.04), albedo, metallic);
    float NdotH = max(dot(N, normalize(uSunDirection + V)), 0.0);
    vec3 specular = F0 * (shininess + 8.0) * 0.125 * pow(NdotH, shininess) * uSunColor * NdotL;
    vSpecular = specular + SkyReflection(N, V, F0, roughness);
    gl_Position = uViewProj * world;
}
)";

// Fog thickness is raised to 1.5 through a square root, where kLitFragment uses pow with 1.6. The
// two agree at thickness 0 and 1 and stay close between: at 0.5 they give about 0.30 and 0.28. The
// highlight is added after the texture, so the texture does not tint it.
const char* const kVertexLitFragment = R"(in vec3 vWorld;
in vec2 vUv;
in vec4 vAlbedo;
in vec3 vDiffuse;
in vec3 vSpecular;
uniform vec3 uEmissive;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 albedo = vAlbedo;
    if (uHasTexture != 0) albedo *= texture(uTexture, vUv);
    vec3 color = albedo.rgb * vDiffuse + vSpecular + uEmissive;
    vec3 toCamera = uCameraPos - vWorld;
    float distance = length(toCamera);
    float thickness = distance * uFogDensity;
    float fog = 1.0 - exp(-thickness * sqrt(thickness));
    float towardsSun = max(dot(toCamera, -uSunDirection) / max(distance, 1e-4), 0.0);
    towardsSun *= towardsSun;
    towardsSun *= towardsSun;
    vec3 fogColor = uFogColor + uSunColor * 0.08 * towardsSun * towardsSun;
    fragColor = vec4(mix(color, fogColor, fog), albedo.a);
}
)";

// Uses the same MODEL as the lit stages, so a caster's depth is taken where the mesh is drawn.
const char* const kShadowVertex = R"(in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * MODEL * vec4(aPosition, 1.0); }
)";

// Depth is written without any output from here. No texture is read and nothing is discarded, so a
// transparent texel casts a solid shadow.
const char* const kShadowFragment = R"(void main() {}
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the screen
// without a vertex buffer. Depth comes out as exactly 1, the far plane, so the depth test has to
// accept equality with a buffer cleared to 1.
const char* const kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the camera through the pixel's point on the far plane. Repeated squaring
// builds the glow from the 8th and 64th powers of the sun's cosine; the disc is full within about
// 1.4 degrees and gone by 2. The 0.08 added to h keeps the cloud plane finite at the horizon,
// where the clouds also fade out. Four octaves sum to at most 0.9375, and cover starts at 0.45.
// Cover hides the disc. Without CLOUDS it is 0.
const char* const kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uTime;
out vec4 fragColor;

#ifdef CLOUDS
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
float Clouds(vec2 p) {
    float sum = 0.0, amplitude = 0.5;
    for (int i = 0; i < 4; ++i) { sum += Noise(p) * amplitude; p = p * 2.03 + 17.0; amplitude *= 0.5; }
    return sum;
}
#endif

void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float h = dir.y;
#ifdef CLOUDS
    vec3 sky = mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.45));
#else
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(h, 0.0, 1.0)));
#endif
    float sunCos = max(dot(dir, uSunDirection), 0.0);
    float sun2 = sunCos * sunCos;
    float sun8 = sun2 * sun2 * sun2 * sun2;
    float sun64 = sun8 * sun8;
    sun64 *= sun64;
    sun64 *= sun64;
    sky += uSunColor * (sun8 * 0.12 + sun64 * 0.3);
    if (h > 0.0) {
#ifdef CLOUDS
        vec2 plane = dir.xz / (h + 0.08) * 1.5 + vec2(uTime * 0.01, 0.0);
        float cover = smoothstep(0.45, 0.8, Clouds(plane));
#else
        float cover = 0.0;
#endif
        vec3 cloud = mix(uHorizon * 1.1, vec3(1.0) * (0.6 + 0.5 * uSunColor), 0.6 + 0.4 * sun2 * sun2);
        sky = mix(sky, cloud, cover * smoothstep(0.0, 0.2, h) * 0.85);
        sky += uSunColor * 40.0 * smoothstep(0.9994, 0.9997, sunCos) * (1.0 - cover);
    } else {
        sky = mix(uHorizon, uGround, 1.0 - exp(h * 12.0));
    }
    fragColor = vec4(sky, 1.0);
}
)";

// Positions are already in world space, so quads have to be turned to the camera before upload and
// no MODEL is applied. Colours become linear before interpolation.
const char* const kEffectVertex = R"(in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aExtra;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vMode;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(2.2)), aColor.a);
    vMode = aExtra.x;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A texture takes precedence over both built-in shapes. Otherwise vMode above 0.5 draws a soft
// disc, and lower values a ribbon that is solid for v from about 0.23 to 0.78 and fades to its
// edges. Additive output is already multiplied by alpha and fogs towards black, because adding the
// fog colour would brighten the view; its alpha of 1 suits additive blending. The other branch
// needs ordinary alpha blending.
const char* const kEffectFragment = R"(in vec2 vUv;
in vec4 vColor;
in float vMode;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uAdditive;
uniform float uBrightness;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uHasTexture != 0) {
        color *= texture(uTexture, vUv);
    } else if (vMode > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        color.a *= pow(clamp(1.0 - r, 0.0, 1.0), 1.5);
    } else {
        color.a *= smoothstep(0.0, 0.45, 1.0 - abs(vUv.y * 2.0 - 1.0));
    }
    float fog = 1.0 - exp(-pow(length(uCameraPos - vWorld) * uFogDensity, 1.6));
    color.rgb *= uBrightness;
    if (uAdditive != 0) {
        fragColor = vec4(color.rgb * color.a * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a);
    }
}
)";

// The same covering triangle as the sky's, with uv running 0 to 2 so that the visible part spans
// exactly 0 to 1.
const char* const kPostVertex = R"(out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Exposure has to come before the curve, which is not linear: an exposed value of 1 maps to about
// 0.80, and to 0.91 after encoding. The 1/2.2 power undoes the 2.2 used on content colours, so the
// target must not encode to sRGB again. The vignette works on encoded colour and leaves 82.5% in
// the corners. The dither shifts a channel by at most half of an 8-bit step.
const char* const kPostFragment = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform float uExposure;
out vec4 fragColor;
vec3 Filmic(vec3 x) {
    const float a = 2.51, b = 0.03, c = 2.43, d = 0.59, e = 0.14;
    return clamp((x * (a * x + b)) / (x * (c * x + d) + e), 0.0, 1.0);
}
void main() {
    vec3 hdr = texture(uScene, vUv).rgb * uExposure;
    vec3 color = pow(Filmic(hdr), vec3(1.0 / 2.2));
    vec2 centred = vUv - 0.5;
    color *= 1.0 - 0.35 * dot(centred, centred);
    // Ordered dither against banding in the sky; a fixed pattern keeps screenshots small.
    const float bayer[16] = float[](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    float dither = (bayer[cell.y * 4 + cell.x] / 16.0 - 0.5) / 255.0;
    fragColor = vec4(color + dither, 1.0);
}
)";

// The image is already tone mapped and encoded, so it is copied unchanged; the smoothing comes
// from the filter set on the texture.
const char* const kUpscaleFragment = R"(in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

}  // namespace gf::shaders
