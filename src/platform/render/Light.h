#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gf {

enum class LightType : std::uint8_t {
    Directional,  ///< parallel rays along the object's +Z, everywhere
    Point,        ///< from the object's position out to `range`
    Spot,         ///< a cone along the object's +Z of `spotAngle` degrees, out to `range`
};

/// A light the renderer applies while the component is enabled on an active object. Plain
/// data: game code writes the fields every frame (brake lights fade their intensity, police
/// lights switch the component on and off); the renderer treats negative values as 0.
class Light final : public Component {
public:
    LightType type = LightType::Point;
    glm::vec3 color{1.0f};    ///< linear RGB in [0, 1]
    float intensity = 1.0f;   ///< brightness multiplier, 0 gives no light
    float range = 10.0f;      ///< metres, point and spot lights
    float spotAngle = 30.0f;  ///< full cone angle in degrees, spot lights
};

}  // namespace gf
