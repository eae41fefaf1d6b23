/*
 * Builds a line as an image whose rectangle is centred on the line's midpoint and as long as the
 * line, then turned to its angle.
 */
#include "platform/ui/UiLine.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace gf {

Image& AddUiLine(World& world, SceneObject& parent, std::string name, glm::vec2 from, glm::vec2 to, float thickness,
                 const glm::vec4& color) {
    SceneObject& object = world.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<UiRect>();
    const glm::vec2 along = to - from;
    // Equal anchors at the corner make anchoredPosition an offset from the parent's lower-left and
    // sizeDelta the plain size.
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.pivot = glm::vec2(0.5f);
    rect.anchoredPosition = (from + to) * 0.5f;
    // Overlapping by the thickness closes the joints of a polyline.
    rect.sizeDelta = {glm::length(along) + thickness, thickness};
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.catchesPointers = false;
    image.rotation = glm::degrees(std::atan2(along.y, along.x));
    return image;
}

}  // namespace gf
