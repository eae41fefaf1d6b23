#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "app/window/UiBatch.h"
#include "platform/render/Texture.h"

namespace gf {

/// How a sprite with no texture is drawn: a procedural shape chosen from its name.
struct SpriteShape {
    UiShape shape = UiShape::Box;
    float radians = 0.0f;        ///< extra turn (arrows point along +x before it)
    float cornerRadius = 0.25f;  ///< Box: fraction of the shorter half-side
    glm::vec4 tint{1.0f};        ///< sRGB colour and alpha, multiplied by the widget's colour
    glm::vec4 underlay{0.0f};    ///< a disc or panel drawn beneath the shape (alpha 0: none)
};

/// Sprite names to textures. A name without a texture still draws well: names that say
/// "circle", "round", "dot", "knob", "stick", "wheel", "pause" or "fire" are discs, "ring",
/// "crosshair" and "dial" circle outlines (a dial over a dark disc), "arrow" or a final
/// "left"/"right"/"up"/"down" a pointing triangle, "pedal", "gas", "throttle" or a foot
/// "brake" a grooved plate, "needle" a thin bar, anything else a rounded panel.
///
/// The name also picks the colours, so white widgets from content get a game's look: "panel"
/// and "dashboard" dark glass, "button" amber, "fire" red, "boost" blue, "cover" and
/// "crosshair" the widget's own colour, steering arrows and pedals light translucent, and
/// other controls (reset, camera, weapons…) dark translucent keys.
class SpriteLibrary {
public:
    void Register(std::string name, TexturePtr texture);
    /// The registered texture, or null.
    TexturePtr Find(std::string_view name) const;
    /// The procedural stand-in for `name`.
    static SpriteShape ShapeFor(std::string_view name);

private:
    std::map<std::string, TexturePtr, std::less<>> textures_;
};

}  // namespace gf
