#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

class World;

/// One point or spot light as the lit shader takes it.
struct LocalLight {
    glm::vec4 positionRange{0.0f};     ///< world position, range in metres
    glm::vec4 colorType{0.0f};         ///< linear colour × intensity, 0 point / 1 spot
    glm::vec4 directionCosCone{0.0f};  ///< spot axis, cosine of the half cone
};

/// The light of a frame: the sun, the sky and ground colours derived from it, fog, and the
/// local lights nearest the camera.
///
/// The sun is the first enabled directional Light on an active object (shining along its
/// +Z); without one, a default afternoon sun. Its colour tints the sky, the ambient light and
/// the fog, so a scene's mood follows its one sun. Its intensity scales the sky and ambient
/// light with it, and the camera meters for that daylight: `exposure` is 1 / intensity (within
/// [1/4, 4]), so any sun from 0.25 to 4 reads as a clear day, and lamps and glowing parts
/// stand out less under a brighter sun, as they do outdoors.
struct SceneLighting {
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  ///< towards the sun, unit length
    glm::vec3 sunColor{3.0f};                  ///< linear radiance
    glm::vec3 skyZenith{0.0f};
    glm::vec3 skyHorizon{0.0f};
    glm::vec3 ground{0.0f};
    glm::vec3 skyAmbient{0.0f};
    glm::vec3 groundAmbient{0.0f};
    glm::vec3 fogColor{0.0f};
    float fogDensity = 0.0025f;  ///< per metre
    float exposure = 1.0f;       ///< multiplies the picture before tone mapping
    std::vector<LocalLight> localLights;

    /// Gathers the lights of `world`, keeping the `maxLocal` local lights that reach nearest
    /// to `cameraPosition`.
    static SceneLighting Gather(const World& world, const glm::vec3& cameraPosition, int maxLocal);
};

}  // namespace gf
