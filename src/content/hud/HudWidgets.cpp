/*
 * Makes HUD widgets as child objects of a parent, each placed by a UiRect. AddWidgetObject creates
 * the object and its rectangle; the text and image helpers call it and add their own component,
 * and AddButton goes through AddImage, then adds an optional caption and the Button. The stretch
 * functions change the rectangle of an object that already has one, so they come after creation.
 */
#include "content/hud/HudWidgets.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace gf {
namespace {
constexpr int kCaptionFontSize = 22;
}  // namespace

SceneObject& AddWidgetObject(World& world, SceneObject& parent, std::string name, const WidgetPlace& place) {
    SceneObject& object = world.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<UiRect>();
    // Both anchors share one point, so sizeDelta is the widget's full size and does not depend on
    // the parent's.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

void StretchOverParent(SceneObject& object) {
    if (auto* rect = object.GetComponent<UiRect>()) {
        rect->anchorMin = glm::vec2(0.0f);
        rect->anchorMax = glm::vec2(1.0f);
        rect->anchoredPosition = rect->sizeDelta = glm::vec2(0.0f);
    }
}

void StretchAcrossParent(SceneObject& object) {
    if (auto* rect = object.GetComponent<UiRect>()) {
        // sizeDelta.x is kept and now adds to the parent's width: 100 left over in a 400-wide
        // parent gives 500, so set it to 0 for an exact fit.
        rect->anchorMin.x = 0.0f;
        rect->anchorMax.x = 1.0f;
    }
}

Text& AddText(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, std::string text,
              int fontSize) {
    auto& label = AddWidgetObject(world, parent, std::move(name), place).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = TextAlignment::MiddleCenter;
    return label;
}

Image& AddImage(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, std::string sprite,
                bool catchesPointers) {
    auto& image = AddWidgetObject(world, parent, std::move(name), place).AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.catchesPointers = catchesPointers;
    return image;
}

Button& AddButton(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, std::string sprite,
                  std::string caption) {
    Image& face = AddImage(world, parent, std::move(name), place, std::move(sprite), true);
    SceneObject& object = face.Object();
    if (!caption.empty()) {
        // The size is copied, so resizing the button later leaves the caption's rectangle as it
        // was.
        const WidgetPlace fill{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, place.size};
        AddText(world, object, "Label", fill, std::move(caption), kCaptionFontSize);
    }
    return object.AddComponent<Button>();
}

}  // namespace gf
