#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace gf {

/// A car's name, written on screen above it by the scene's NameTagLayer for as long as the car
/// is in front of the camera that draws the frame and within `maxDistance`; the text shrinks
/// with distance. A wrecked car (tagged "Dead") shows no name.
class NameTag final : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float height = 1.35f;        ///< m above the car's origin
    float maxDistance = 90.0f;   ///< m
};

/// Draws every live NameTag of the scene over the 3-D view. Tags are placed nearest first: a
/// farther tag that would cover a nearer one is lifted just above it, so names of cars running
/// side by side stay readable, and the nearest name is drawn last, on top.
class NameTagLayer final : public Component {
public:
    void OnDrawGui() override;
};

}  // namespace gf
