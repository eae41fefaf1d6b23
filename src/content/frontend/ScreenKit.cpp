/*
 * Supplies the shared widgets of the menu screens: canvases, buttons, dialogs and loading covers
 * with common sizes and colours. A screen starts with AddScreenCanvas and hangs its widgets below
 * it; children added later are drawn over earlier ones, so the backdrop goes first and dialogs and
 * covers last. Dialogs and covers are created hidden and are shown by activating the returned
 * object. DialogPanel, LoadingLabel and LoadingProgress find parts by child name, so those names
 * have to match the ones used on creation.
 */
#include "content/frontend/ScreenKit.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"

namespace gf::screen_kit {
namespace {

constexpr float kBeyondAnyScreen = 8000.0f;  // canvas units: wider than a 32:9 screen
const glm::vec4 kPrimaryFace{1.0f, 0.6f, 0.12f, 1.0f};
const glm::vec4 kSecondaryFace{0.16f, 0.2f, 0.28f, 0.94f};
const glm::vec4 kPrimaryCaption{0.1f, 0.07f, 0.02f, 1.0f};
const glm::vec4 kDimLayer{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 kCoverColor{0.04f, 0.05f, 0.08f, 1.0f};

// Centres a box of the given size on its parent. Nothing stretches: it covers the parent only if
// the size is large enough.
WidgetPlace Filling(glm::vec2 size) { return {kCentre, kCentre, {0.0f, 0.0f}, size}; }

// Two fifths of the button's height within 22 to 46: a height of 80 gives 32, and 120 would give
// 48 but is held to 46.
int CaptionSize(float buttonHeight) { return static_cast<int>(std::clamp(buttonHeight * 0.4f, 22.0f, 46.0f)); }

}  // namespace

WidgetPlace Anchored(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) { return {anchor, anchor, offset, size}; }

// Hides before it shows, so the two objects are not both switched on in between. The handler keeps
// Refs, so an object that was null or has since been destroyed is skipped.
void SwapOnClick(Button& button, SceneObject* show, SceneObject* hide) {
    button.onClick.Add([shown = Ref<SceneObject>(show), hidden = Ref<SceneObject>(hide)] {
        if (hidden) hidden->SetActive(false);
        if (shown) shown->SetActive(true);
    });
}

SceneObject& AddScreenCanvas(World& world, std::string name, int sortOrder) {
    SceneObject& root = world.CreateObject(std::move(name));
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = kReference;
    canvas.matchWidthOrHeight = 1.0f;
    canvas.withinSafeArea = true;
    canvas.sortOrder = sortOrder;
    root.AddComponent<UiScreen>();
    return root;
}

Image& AddBackdrop(World& world, SceneObject& canvas, const glm::vec4& color) {
    // Without the final `true` that dialogs and covers pass, the image lets pointers through. It
    // lies underneath only if it is added before the other children.
    Image& backdrop = AddImage(world, canvas, "Backdrop", Filling({kBeyondAnyScreen, kBeyondAnyScreen}), "");
    backdrop.color = color;
    return backdrop;
}

Text& AddTitle(World& world, SceneObject& canvas, std::string name, std::string text) {
    Text& title = AddText(world, canvas, std::move(name), Anchored(kTop, {0.0f, -kSafeMargin}, {560.0f, 80.0f}),
                          std::move(text), 56);
    title.color = kGold;
    return title;
}

Button& AddScreenButton(World& world, SceneObject& parent, std::string name, WidgetPlace place, std::string caption,
                        ButtonStyle style) {
    // Raised before anything reads it, so that the face, the caption box and the font size agree:
    // a height of 60 becomes 64, with a caption size of 25.
    place.size = glm::max(place.size, glm::vec2(kMinTouchTarget));
    const bool primary = style == ButtonStyle::Primary;
    Image& face = AddImage(world, parent, std::move(name), place, "menu_key", true);
    face.color = primary ? kPrimaryFace : kSecondaryFace;
    SceneObject& object = face.Object();
    // An empty caption creates no "Label" child, which leaves the face free for callers that add
    // their own texts, such as the level cards and mode rows.
    if (!caption.empty()) {
        Text& label =
            AddText(world, object, "Label", Filling(place.size), std::move(caption), CaptionSize(place.size.y));
        label.color = primary ? kPrimaryCaption : kPlainText;
    }
    auto& button = object.AddComponent<Button>();
    button.pressedColor = {0.62f, 0.62f, 0.62f, 1.0f};
    button.disabledColor = {0.55f, 0.55f, 0.55f, 0.45f};
    return button;
}

Button& AddBackButton(World& world, SceneObject& canvas) {
    return AddScreenButton(world, canvas, "Back", Anchored(kTopLeft, {kSafeMargin, -kSafeMargin}, {150.0f, 72.0f}),
                           "BACK");
}

SceneObject& AddDialog(World& world, SceneObject& canvas, std::string name, glm::vec2 panelSize, std::string title) {
    // The final `true` makes the layer catch pointers, and its size makes it do so across the
    // whole screen, not just behind the panel.
    Image& layer = AddImage(world, canvas, std::move(name), Filling({kBeyondAnyScreen, kBeyondAnyScreen}), "", true);
    layer.color = kDimLayer;
    SceneObject& dialog = layer.Object();
    dialog.AddComponent<UiScreen>().kind = UiScreen::Kind::Dialog;
    // The sprite's name gives the panel the dark glass of the race dialogs.
    Image& panel = AddImage(world, dialog, "Panel", Filling(panelSize), "menu_panel", true);
    Text& heading = AddText(world, panel.Object(), "Title",
                            Anchored(kTop, {0.0f, -20.0f}, {panelSize.x - 40.0f, 70.0f}), std::move(title), 44);
    heading.color = kGold;
    dialog.SetActive(false);
    return dialog;
}

// Dereferences the search result unchecked, so it accepts only an object with a "Panel" child, as
// AddDialog makes.
SceneObject& DialogPanel(SceneObject& dialog) { return *dialog.FindChild("Panel"); }

Button& AddDialogButton(World& world, SceneObject& dialog, std::string name, std::string caption, int index, int count,
                        ButtonStyle style) {
    constexpr float kWidth = 200.0f;
    constexpr float kGap = 30.0f;
    // Centres the row on the panel: two buttons sit at -115 and 115, three at -230, 0 and 230. A
    // row takes 230 * count - 30 units, and the panel has to be at least that wide.
    const float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * (kWidth + kGap);
    return AddScreenButton(world, DialogPanel(dialog), std::move(name), {kBottom, kBottom, {x, 28.0f}, {kWidth, 76.0f}},
                           std::move(caption), style);
}

SceneObject& AddLoadingCover(World& world, SceneObject& canvas, std::string name, std::string text,
                             bool withProgressBar) {
    Image& cover = AddImage(world, canvas, std::move(name), Filling({kBeyondAnyScreen, kBeyondAnyScreen}), "", true);
    cover.color = kCoverColor;
    SceneObject& object = cover.Object();
    // Left-aligned from a fixed point, so the text stays put while dots come and go.
    Text& label = AddText(world, object, "Label", Filling({280.0f, 80.0f}), std::move(text), 48);
    label.alignment = TextAlignment::MiddleLeft;
    label.color = kPlainText;
    // Only covers with a bar get a "Progress" child; its absence is how LoadingProgress knows to
    // return null.
    if (withProgressBar) {
        AddWidgetObject(world, object, "Progress", {kCentre, kCentre, {0.0f, -80.0f}, {600.0f, 28.0f}})
            .AddComponent<Slider>();
    }
    object.SetActive(false);
    return object;
}

// Requires a cover made by AddLoadingCover, because neither the child nor its Text is checked.
Text& LoadingLabel(SceneObject& cover) { return *cover.FindChild("Label")->GetComponent<Text>(); }

Slider* LoadingProgress(SceneObject& cover) {
    SceneObject* bar = cover.FindChild("Progress");
    return bar ? bar->GetComponent<Slider>() : nullptr;
}

}  // namespace gf::screen_kit
