#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/window/UiBatch.h"
#include "platform/render/Texture.h"

namespace gf {

/// How a sprite with no texture is drawn: a procedural shape chosen from its name.
struct SpriteShape {
    UiShape shape = UiShape::Box;
    float radians = 0.0f;      ///< extra turn (arrows point along +x before it)
    float cornerRadius = 0.25f; ///< Box: fraction of the shorter half-side
};

/// Sprite names to textures. A name without a texture still draws well: names that say
/// "circle", "round", "dot", "knob", "stick" or "wheel" are discs, "ring" and "crosshair"
/// circle outlines, "arrow" or a final "left"/"right"/"up"/"down" a pointing triangle,
/// "pedal", "gas", "throttle" or "brake" a grooved plate, "needle" a thin bar, anything else
/// a rounded panel.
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
