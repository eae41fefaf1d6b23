#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace gf {

/// Writes a car's name on screen above it, for as long as the car is in front of the camera
/// that draws the frame and within `maxDistance`; the text shrinks with distance. A wrecked
/// car (tagged "Dead") shows no name.
class NameTag : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float height = 1.35f;        ///< m above the car's origin
    float maxDistance = 90.0f;   ///< m

    void OnDrawGui() override;
};

}  // namespace gf
