#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/hud/HudWidgets.h"
#include "platform/base/Handle.h"
#include "platform/ui/Button.h"

namespace gf {

class Image;
class SceneObject;
class Slider;
class Text;
class World;

/// Building blocks of the menu screens (main menu, mode selection, showroom, level map).
///
/// Screens are laid out in canvas units for a 1280x720 screen and scaled by the screen's
/// height, so every screen is 720 units tall: a wider screen (21:9) gains room at the sides,
/// a 4:3 one has only kNarrowestWidth units across. Widgets are anchored to the edge or
/// corner they belong to (see Anchored) and whatever sits in the middle keeps within
/// kNarrowestWidth, so nothing is clipped on any of those shapes.
namespace screen_kit {

inline constexpr glm::vec2 kReference{1280.0f, 720.0f};
/// Canvas width of a 4:3 screen, the narrowest the layouts are made for.
inline constexpr float kNarrowestWidth = 960.0f;
/// Smallest side of anything a finger presses: 64 units are 64 px at 1280x720, above the
/// ~57 px of 9 mm on a phone of that resolution.
inline constexpr float kMinTouchTarget = 64.0f;
/// Room kept clear along every edge (rounded corners, notches).
inline constexpr float kSafeMargin = 24.0f;

// Anchor points, as fractions of the parent (x right, y up).
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};

inline const glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
inline const glm::vec4 kPlainText{0.92f, 0.94f, 0.97f, 1.0f};
inline const glm::vec4 kDimText{0.66f, 0.7f, 0.78f, 1.0f};
inline const glm::vec4 kAlertRed{1.0f, 0.3f, 0.25f, 1.0f};

/// A widget whose own corner (or edge middle) `anchor` sits at the same point of its parent,
/// moved by `offset`: Anchored(kTopRight, {-24, -24}, {64, 64}) keeps a square 24 units in
/// from the top-right corner whatever the screen's shape.
WidgetPlace Anchored(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

enum class ButtonStyle {
    Primary,    ///< amber: the way forward (play, continue, buy)
    Secondary,  ///< dark glass: everything else
};

/// Runs `command` on `component` when `button` is clicked, as long as the component exists.
template <class C>
void OnClick(Button& button, C& component, std::function<void(C&)> command) {
    button.onClick.Add([ref = Ref<C>(component), command = std::move(command)] {
        if (C* target = ref.Get()) command(*target);
    });
}

/// Shows `show` and hides `hide` when `button` is clicked (either may be null).
void SwapOnClick(Button& button, SceneObject* show, SceneObject* hide);

/// A root object with a full-screen Canvas scaled by the height of the screen's safe area (see
/// above) and laid out within it, marked as a screen (UiScreen) by its name.
SceneObject& AddScreenCanvas(World& world, std::string name, int sortOrder = 0);
/// A full-screen image in `color` under everything else of the canvas; it lets pointers through.
Image& AddBackdrop(World& world, SceneObject& canvas, const glm::vec4& color);
/// The screen's heading, centred along the top edge.
Text& AddTitle(World& world, SceneObject& canvas, std::string name, std::string text);
/// A button with a caption child named "Label". Sides below kMinTouchTarget are raised to it.
/// Pressed, the face darkens and sinks a little; not interactable, it greys out.
Button& AddScreenButton(World& world, SceneObject& parent, std::string name, WidgetPlace place, std::string caption,
                        ButtonStyle style = ButtonStyle::Secondary);
/// The "Back" button in the top-left corner.
Button& AddBackButton(World& world, SceneObject& canvas);

/// A modal dialog: a full-screen dimming layer named `name` that stops pointers from reaching
/// the screen beneath, holding a centred panel "Panel" with a title. Marked as a dialog
/// (UiScreen). Starts hidden; show and hide the returned layer.
SceneObject& AddDialog(World& world, SceneObject& canvas, std::string name, glm::vec2 panelSize, std::string title);
/// The panel of a dialog made by AddDialog.
SceneObject& DialogPanel(SceneObject& dialog);
/// Button `index` of `count` in a row along the bottom of a dialog's panel.
Button& AddDialogButton(World& world, SceneObject& dialog, std::string name, std::string caption, int index, int count,
                        ButtonStyle style = ButtonStyle::Secondary);

/// A full-screen loading cover named `name` with a centred label "Label" (the text a loading
/// animation cycles) and, with `withProgressBar`, a bar "Progress" (0..1) below it. Starts hidden.
SceneObject& AddLoadingCover(World& world, SceneObject& canvas, std::string name, std::string text,
                             bool withProgressBar = false);
/// The label and the bar of a loading cover (the bar is null without one).
Text& LoadingLabel(SceneObject& cover);
Slider* LoadingProgress(SceneObject& cover);

}  // namespace screen_kit
}  // namespace gf
