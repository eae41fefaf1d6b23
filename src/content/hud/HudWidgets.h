#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace gf {

class Button;
class Image;
class SceneObject;
class Text;
class World;

/// Anchor points of a parent rectangle, as fractions of its size.
namespace anchors {
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
inline constexpr glm::vec2 kBottomCentre{0.5f, 0.0f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopCentre{0.5f, 1.0f};
inline constexpr glm::vec2 kLeftMiddle{0.0f, 0.5f};
inline constexpr glm::vec2 kRightMiddle{1.0f, 0.5f};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
}  // namespace anchors

/// Where a widget sits in its parent: an anchor point (fractions of the parent), the widget's
/// own pivot at that point, an offset and a size, all in canvas units.
struct WidgetPlace {
    glm::vec2 anchor{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

/// An object under `parent` with a UiRect at `place`.
SceneObject& AddWidgetObject(World& world, SceneObject& parent, std::string name, const WidgetPlace& place);
/// Makes the object's rectangle fill its parent's.
void StretchOverParent(SceneObject& object);
/// Makes the object's rectangle span its parent's width (its size's x then adds to that width),
/// keeping its vertical anchor.
void StretchAcrossParent(SceneObject& object);
/// A centred text of `fontSize` that lets pointers through.
Text& AddText(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, std::string text,
              int fontSize);
/// An image drawing the named sprite; decorations let pointers through.
Image& AddImage(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, std::string sprite,
                bool catchesPointers = false);
/// A button with a sprite face and an optional caption child named "Label".
Button& AddButton(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, std::string sprite,
                  std::string caption = {});

}  // namespace gf
