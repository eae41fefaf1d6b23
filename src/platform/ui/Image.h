#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace gf {

/// A sprite (or a plain colour with no sprite) stretched over its rectangle.
class Image : public Widget {
public:
    Image() : Widget(true) {}
    const char* Kind() const override { return "Image"; }

    /// Fraction of the image drawn, filled from the left edge: 0..1.
    float FillAmount() const { return fill_; }
    /// Clamped to 0..1; non-finite values keep the current fill.
    void SetFillAmount(float amount);

    /// Name of a sprite content registers; empty draws a plain rectangle in `color`.
    std::string sprite;
    /// A picture of its own (an image loaded at run time); drawn instead of the sprite when set.
    TexturePtr texture;
    /// RGBA tint, each 0..1.
    glm::vec4 color{1.0f};
    /// Degrees counter-clockwise on screen about the rectangle's pivot (a dial's needle).
    /// Hit testing keeps using the unrotated rectangle.
    float rotation = 0.0f;

private:
    float fill_ = 1.0f;
};

}  // namespace gf
