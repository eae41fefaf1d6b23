/*
 * Reduces a world's lights to the values one camera's frame needs. Gather makes a single pass over
 * the lights, taking one sun and collecting the others as candidates with a distance key. The sky,
 * ambient and fog colours are then derived from the sun, so its direction and colour must be set
 * first. Finally the candidates are sorted and the nearest ones kept.
 */
#include "app/window/SceneLighting.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/Light.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// A sun about 40° up, from behind-left of a camera looking along +Z.
constexpr glm::vec3 kDefaultSunTravel{0.45f, -0.64f, 0.62f};
constexpr glm::vec3 kDefaultSunColor{1.0f, 0.94f, 0.85f};
constexpr float kSunRadiance = 2.8f;
constexpr float kDimmestMetered = 0.25f;  // sun intensities the exposure follows
constexpr float kBrightestMetered = 4.0f;

void DeriveSky(SceneLighting& lighting, float intensity) {
    const float elevation = std::clamp(lighting.sunDirection.y, -0.2f, 1.0f);
    // Daylight factor from the sun's height: y = 0 gives 0.3, y = 0.28 already gives the full 1,
    // and y = -0.2 is raised from -0.2 to 0.05, so night is never fully black.
    const float day = std::clamp(elevation * 2.5f + 0.3f, 0.05f, 1.0f);
    // Dividing by the largest channel leaves only the hue, since brightness comes in through
    // `intensity`: (2.8, 2.632, 2.38) becomes (1, 0.94, 0.85). The floor avoids dividing by zero
    // for a black sun.
    const glm::vec3 tint =
        lighting.sunColor / std::max(1e-3f, std::max({lighting.sunColor.x, lighting.sunColor.y, lighting.sunColor.z}));
    const float light = day * intensity;
    lighting.skyZenith = glm::vec3(0.11f, 0.28f, 0.66f) * light;
    lighting.skyHorizon = glm::mix(glm::vec3(0.9f, 0.55f, 0.35f), glm::vec3(0.62f, 0.76f, 0.92f), day) * tint * light;
    lighting.ground = glm::vec3(0.16f, 0.15f, 0.13f) * light;
    lighting.skyAmbient = glm::vec3(0.2f, 0.27f, 0.4f) * light;
    lighting.groundAmbient = glm::vec3(0.1f, 0.09f, 0.07f) * light;
    lighting.fogColor = lighting.skyHorizon * 0.9f;
}

void GatherLocalLight(const Light& light, const glm::vec3& cameraPosition,
                      std::vector<std::pair<float, LocalLight>>& out) {
    const float intensity = std::max(light.intensity, 0.0f);
    const float range = std::max(light.range, 0.0f);
    if (intensity <= 0.0f || range <= 0.0f) return;
    const Transform& transform = light.GetTransform();
    const glm::vec3 position = transform.Position();
    LocalLight local;
    local.positionRange = glm::vec4(position, range);
    // Ranges are short; a light of range r reads about as bright at 1 m as the sun at r/3 m.
    local.colorType = glm::vec4(glm::max(light.color, glm::vec3(0.0f)) * intensity * (1.0f + range * range * 0.1f),
                                light.type == LightType::Spot ? 1.0f : 0.0f);
    // The light stores the full cone angle, so 90° is halved to 45° and stored as about 0.707.
    const float halfCone = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
    local.directionCosCone = glm::vec4(transform.Forward(), std::cos(halfCone));
    // The key is the distance to the edge of the light's reach, negative when the camera is inside
    // it. A lamp 30 m away with range 20 scores 10 and beats one 15 m away with range 2, which
    // scores 13.
    out.emplace_back(glm::length(position - cameraPosition) - range, local);
}

}  // namespace

SceneLighting SceneLighting::Gather(const World& world, const glm::vec3& cameraPosition, int maxLocal) {
    SceneLighting lighting;
    glm::vec3 travel = kDefaultSunTravel;
    glm::vec3 color = kDefaultSunColor;
    float intensity = 1.0f;
    bool haveSun = false;
    std::vector<std::pair<float, LocalLight>> candidates;
    for (const Light* light : world.EachComponent<Light>()) {
        if (!light->Enabled()) continue;
        if (light->type == LightType::Directional) {
            // Later directional lights are dropped entirely; they do not become local lights
            // either.
            if (haveSun) continue;
            haveSun = true;
            travel = light->GetTransform().Forward();
            intensity = std::max(light->intensity, 0.0f);
            color = glm::max(light->color, glm::vec3(0.0f)) * intensity;
        } else {
            GatherLocalLight(*light, cameraPosition, candidates);
        }
    }
    lighting.sunDirection = -glm::normalize(travel);
    lighting.sunColor = color * kSunRadiance;
    // A dark sun keeps a dim sky rather than a black one the exposure would blow up.
    const float metered = std::clamp(intensity, kDimmestMetered, kBrightestMetered);
    // The sky has the same lower limit as the exposure but no upper one. An intensity of 0.5 is
    // cancelled by exposure 2, while 8 is only divided by 4 and so looks twice as bright.
    DeriveSky(lighting, std::max(intensity, kDimmestMetered));
    lighting.exposure = 1.0f / metered;

    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A `maxLocal` of zero or less keeps no local lights.
    for (int i = 0; i < std::min(maxLocal, static_cast<int>(candidates.size())); ++i) {
        lighting.localLights.push_back(candidates[static_cast<std::size_t>(i)].second);
    }
    return lighting;
}

}  // namespace gf
