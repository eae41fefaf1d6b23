/*
 * Draws a world's widgets and its GuiDraw commands as one UiBatch frame. Draw walks the widgets in
 * draw order, asks the layout for each rectangle, and DrawWidget picks the drawing method by the
 * widget's type. Images use a texture if one is found and a shape derived from the sprite name
 * otherwise, while sliders and button faces are built from shapes. The batch paints in the order
 * of the calls, so the sequence here decides what covers what. Without a font text_ stays empty
 * and text is skipped, but the rest is still drawn.
 */
#include "app/window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <glm/trigonometric.hpp>

#include "app/window/FontAtlas.h"
#include "platform/base/Log.h"
#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace gf {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kDefaultGuiFontSize = 16;
const glm::vec4 kButtonFace{0.13f, 0.15f, 0.19f, 0.88f};
const glm::vec4 kSliderTrack{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 kSliderFill{0.25f, 0.78f, 1.0f, 1.0f};

/// The atlas is baked once per process: every window (and test) shares it.
std::shared_ptr<const FontAtlas> SharedFont() {
    static std::once_flag once;
    static std::shared_ptr<const FontAtlas> font;
    // call_once makes this safe from several threads. A failed load leaves font null for the rest
    // of the process: the warning appears once and loading is not tried again.
    std::call_once(once, [] {
        std::string error;
        font = FontAtlas::Load(kFontPath, error);
        if (!font) LogWarning(error + "; text is not drawn (install fonts-dejavu-core)");
    });
    return font;
}

/// Horizontal (0 left .. 1 right) and vertical (0 top .. 1 bottom) placement of an alignment.
glm::vec2 Placement(TextAlignment alignment) {
    // Reads the enum as a 3 by 3 grid, row by row: index 5 gives column 2 and row 1, so {1, 0.5},
    // right and middle. Reordering TextAlignment would break this.
    const int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

glm::vec2 Placement(GuiTextAlign align) {
    switch (align) {
        case GuiTextAlign::UpperCenter: return {0.5f, 0.0f};
        case GuiTextAlign::MiddleCenter: return {0.5f, 0.5f};
        case GuiTextAlign::UpperLeft: break;
    }
    return {0.0f, 0.0f};
}

glm::vec4 ClipOf(const Rect& rect) { return {rect.min.x, rect.min.y, rect.max.x, rect.max.y}; }

}  // namespace

UiRenderer::UiRenderer() : font_(SharedFont()) {
    // The atlas texture and the text drawer are created together or not at all, so testing text_
    // is enough before drawing text.
    if (font_) {
        fontTexture_ = GpuTexture::FromPixels(FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, font_->Pixels().data(),
                                              true, GpuTexture::Encoding::Linear);
        text_.emplace(font_);
    }
}

const GpuTexture* UiRenderer::UiTexture(const TexturePtr& texture) {
    // Uses the same Linear encoding as the font atlas and the batch's white pixel, so the one UI
    // shader reads its textures alike.
    return textures_.Get(texture, [](const Texture& t) { return GpuTexture::Upload(t, GpuTexture::Encoding::Linear); });
}

// Tries the image's own texture, then one registered under the sprite name. With neither, an empty
// name gives a plain coloured quad and any other name a procedural shape.
void UiRenderer::DrawImage(const Image& image, const Rect& rect) {
    glm::vec4 color = image.color;
    const Button* button = image.Object().GetComponent<Button>();
    // An enabled button on the same object tints its image, so the press and hover look needs no
    // separate drawing.
    if (button && button->Enabled()) color *= button->Tint();
    if (color.w <= 0.0f) return;
    const float fill = image.FillAmount();
    const glm::vec2 size = rect.Size();
    const UiRect* layout = image.Object().GetComponent<UiRect>();
    // The pivot is a fraction of the rectangle, its centre if the object has no UiRect: from x 100
    // to 300, a pivot of 0.25 lies at 150.
    const glm::vec2 pivot = rect.min + size * (layout ? layout->pivot : glm::vec2(0.5f));
    const float radians = glm::radians(image.rotation);
    const TexturePtr texture = image.texture ? image.texture
                               : image.sprite.empty() ? nullptr
                                                      : sprites_.Find(image.sprite);

    if (texture || image.sprite.empty()) {
        // A quad from the left edge to the fill line, turned about the pivot.
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const glm::vec2 right(rect.min.x + size.x * fill, rect.max.y);
        const glm::vec2 local[4] = {rect.min, {right.x, rect.min.y}, right, {rect.min.x, rect.max.y}};
        glm::vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = local[i] - pivot;
            corners[i] = pivot + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y);
        }
        // The uv range ends at the fill too, so a fill of 0.4 shows the left 40% of the picture
        // instead of squeezing all of it.
        batch_.Textured(corners, texture ? UiTexture(texture) : nullptr, {0.0f, 0.0f}, {fill, 1.0f}, color);
        return;
    }
    const SpriteShape shape = SpriteLibrary::ShapeFor(image.sprite);
    glm::vec2 half = size * 0.5f;
    if (button && button->Look() == ButtonLook::Pressed) half *= 0.95f;  // a pressed button sinks a little
    const glm::vec2 center = rect.Center();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const glm::vec2 offset = center - pivot;
    // Shape turns a quad about its own centre, so the centre must first be swung about the pivot.
    // With the pivot 50 pixels left of the centre, a quarter turn moves the centre to 50 pixels
    // above the pivot.
    const glm::vec2 turnedCenter = pivot + glm::vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
    // param means line width for a ring and corner radius for a box. A ring gets 8% of the shorter
    // half-side but at least 2 pixels: 50 gives 4, 20 gives 1.6 and so 2.
    const float param = shape.shape == UiShape::Ring ? std::max(2.0f, 0.08f * std::min(half.x, half.y))
                                                     : shape.cornerRadius * std::min(half.x, half.y);
    // Goes in first so that the shape covers it. It takes only the widget's alpha, not its colour,
    // so it fades with the widget, and it ignores the fill.
    if (shape.underlay.w > 0.0f) {
        const glm::vec4 under{shape.underlay.x, shape.underlay.y, shape.underlay.z, shape.underlay.w * color.w};
        batch_.Shape(UiShape::Box, turnedCenter, half, radians, under, std::min(half.x, half.y));
    }
    // The shape's own turn is added only here: it aims an arrow without moving it round the pivot.
    batch_.Shape(shape.shape, turnedCenter, half, radians + shape.radians, color * shape.tint, param, 0.0f, fill);
}

void UiRenderer::DrawText(const Text& text, const Rect& rect, float scale) {
    if (!text_) return;
    const glm::vec2 place = Placement(text.alignment);
    text_->Draw(batch_, {text.text, rect.min, rect.max, static_cast<float>(text.fontSize) * scale, text.color, place.x,
                         place.y});
}

void UiRenderer::DrawSlider(const Slider& slider, const Rect& rect, float scale) {
    const glm::vec2 half = rect.Size() * 0.5f;
    const float radius = std::min(half.x, half.y);
    // An Image on the same object is drawn as a widget of its own and serves as the track.
    if (!slider.Object().GetComponent<Image>()) {
        batch_.Shape(UiShape::Box, rect.Center(), half, 0.0f, kSliderTrack, radius);
    }
    // Capped at 30% of the half height so that a thin slider keeps a visible fill: with half.y 4
    // the inset is 1.2, not 2.
    const float inset = std::min(2.0f * scale, half.y * 0.3f);
    // The bar keeps its full size and is only cut off at the value, so its round left end does not
    // change shape. At 0 Shape draws nothing.
    batch_.Shape(UiShape::Box, rect.Center(), half - inset, 0.0f, kSliderFill, radius - inset, 0.0f,
                 slider.NormalizedValue());
}

void UiRenderer::DrawButtonFace(const Button& button, const Rect& rect, float scale) {
    if (button.Object().GetComponent<Image>()) return;  // the image is the face
    const glm::vec2 half = rect.Size() * 0.5f * (button.Look() == ButtonLook::Pressed ? 0.95f : 1.0f);
    batch_.Shape(UiShape::Box, rect.Center(), half, 0.0f, kButtonFace * button.Tint(), 10.0f * scale);
}

void UiRenderer::DrawWidget(const Widget& widget, const Rect& rect, float scale) {
    // The first matching type wins and widgets of other types draw nothing. A new class derived
    // from one of these is drawn as its base unless it is tested earlier.
    if (const auto* image = dynamic_cast<const Image*>(&widget))
        DrawImage(*image, rect);
    else if (const auto* text = dynamic_cast<const Text*>(&widget))
        DrawText(*text, rect, scale);
    else if (const auto* slider = dynamic_cast<const Slider*>(&widget))
        DrawSlider(*slider, rect, scale);
    else if (const auto* button = dynamic_cast<const Button*>(&widget))
        DrawButtonFace(*button, rect, scale);
}

void UiRenderer::DrawGui(const GuiDraw& gui, glm::ivec2 screenSize) {
    const float height = static_cast<float>(screenSize.y);
    for (const GuiCommand& command : gui.Commands()) {
        // GUI rectangles run from the top-left, y down; the batch from the bottom-left.
        const Rect rect{{command.rect.x, height - command.rect.y - command.rect.height},
                        {command.rect.x + command.rect.width, height - command.rect.y}};
        if (command.kind == GuiCommand::Kind::Texture) {
            const glm::vec2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
            // Checked here because the batch would paint a null texture as a plain coloured
            // rectangle.
            if (const GpuTexture* texture = UiTexture(command.texture)) {
                batch_.Textured(corners, texture, {0.0f, 0.0f}, {1.0f, 1.0f}, command.color);
            }
        } else if (text_) {
            const glm::vec2 place = Placement(command.align);
            const float size = static_cast<float>(command.fontSize > 0 ? command.fontSize : kDefaultGuiFontSize);
            // Long text is cut at its rectangle. The clip must be lifted afterwards, or later
            // commands and widgets would be cut by it too.
            batch_.Clip(ClipOf(rect));
            text_->Draw(batch_, {command.text, rect.min, rect.max, size, command.color, place.x, place.y});
            batch_.Clip(std::nullopt);
        }
    }
}

int UiRenderer::Draw(const World& world, glm::ivec2 screenSize) {
    batch_.Begin(screenSize, fontTexture_.get());
    // Widgets are laid out in the world's screen size, while the batch projects with screenSize;
    // the two must agree for widgets to land where the layout puts them.
    const glm::vec2 layoutSize = ScreenSizeOf(world);
    const GuiDraw* gui = world.GetService<GuiDraw>();
    const std::vector<Widget*>& widgets = widgets_.InDrawOrder(world);
    LayoutTree& layout = widgets_.Layout();
    layout.NewRound(layoutSize);
    // The index i names the same widget in the list and in the layout, so a widget to be left out
    // is skipped in the loop and not removed from the list.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Widget* widget = widgets[i];
        const Canvas* canvas = CanvasOf(widget->Object());
        if (!canvas) continue;
        const Rect rect = layout.WidgetScreenRect(i);
        // Marks on the 3-D view (name tags, lock-on rings) lie under the HUD and the dialogs;
        // only a canvas sorted below zero (a backdrop) lies under them.
        if (gui && canvas->sortOrder >= 0) {
            DrawGui(*gui, screenSize);
            // Clearing the pointer makes the commands draw once, before the first widget whose
            // canvas sorts at zero or above.
            gui = nullptr;
        }
        DrawWidget(*widget, rect, canvas->ScaleFactor(layoutSize));
    }
    // Reached with gui still set when there was no such canvas; the commands then go on top of the
    // backdrops.
    if (gui) DrawGui(*gui, screenSize);
    // End comes before Sweep because the queued calls hold plain pointers to textures owned by the
    // cache.
    batch_.End();
    textures_.Sweep();
    return batch_.DrawCalls();
}

}  // namespace gf
