#pragma once

#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "app/window/DeviceCache.h"
#include "app/window/GpuTexture.h"
#include "app/window/SpriteLibrary.h"
#include "app/window/TextDrawer.h"
#include "app/window/UiBatch.h"
#include "platform/ui/Rect.h"
#include "platform/ui/WidgetList.h"

namespace gf {

class Button;
class FontAtlas;
class GuiDraw;
class Image;
class Slider;
class Text;
class Widget;
class World;

/// Draws the world's UI over the 3-D view: every widget of every canvas in draw order, laid
/// out by UiLayout at the window's size (so each canvas scales from its reference
/// resolution), with the frame's GuiDraw commands (aim marks, name tags over the 3-D view) under
/// every canvas of sort order 0 and above (the HUD, dialogs) and over backdrops sorted below
/// zero. Images take their sprite's texture
/// or a procedural shape, buttons tint their image by their look (normal, pressed,
/// disabled), sliders draw a track and a fill, text uses the DejaVu Sans atlas.
/// Needs a current GL context.
class UiRenderer {
public:
    /// Without the font file text is skipped, with one warning.
    UiRenderer();

    /// Returns the draw calls it made.
    int Draw(const World& world, glm::ivec2 screenSize);
    SpriteLibrary& Sprites() { return sprites_; }

private:
    void DrawWidget(const Widget& widget, const Rect& rect, float scale);
    void DrawImage(const Image& image, const Rect& rect);
    void DrawText(const Text& text, const Rect& rect, float scale);
    void DrawSlider(const Slider& slider, const Rect& rect, float scale);
    void DrawButtonFace(const Button& button, const Rect& rect, float scale);
    void DrawGui(const GuiDraw& gui, glm::ivec2 screenSize);
    const GpuTexture* UiTexture(const TexturePtr& texture);

    UiBatch batch_;
    std::shared_ptr<const FontAtlas> font_;
    std::unique_ptr<GpuTexture> fontTexture_;
    std::optional<TextDrawer> text_;
    SpriteLibrary sprites_;
    DeviceCache<Texture, GpuTexture> textures_;
    WidgetList widgets_;  // kept until the scene's structure changes
};

}  // namespace gf
