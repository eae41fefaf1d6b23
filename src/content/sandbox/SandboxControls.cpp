/*
 * Lays out the sandbox's touch controls on a new canvas and connects them to the flyer's
 * controller. The stick is a button with a movable knob and its own stick component, while the
 * action buttons call the controller through handles that are checked on every event. The menu
 * button goes through a component on the canvas instead of the controller.
 */
#include "content/sandbox/SandboxControls.h"

#include "content/hud/HudWidgets.h"
#include "platform/base/Handle.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualStick.h"
#include "sandbox/BackToMenu.h"
#include "sandbox/Controller.h"

namespace gf {
namespace {

using namespace anchors;

constexpr float kStickSize = 250.0f;
constexpr float kKnobSize = 100.0f;
constexpr float kRoundButton = 140.0f;

/// Held buttons darken clearly, so a thumb sees what it holds.
constexpr glm::vec4 kPressedTint{0.55f, 0.55f, 0.55f, 1.0f};

/// A button handler that runs `operation` on the controller while it exists.
template <class F>
UiEvent<>::Handler OnController(const Ref<Controller>& controller, F operation) {
    // Both values are captured by copy, since the handler outlives the call that made it. If the
    // controller is gone, the event is dropped.
    return [controller, operation] {
        if (Controller* target = controller.Get()) operation(*target);
    };
}

void AddStick(World& world, SceneObject& canvas) {
    Button& base = AddButton(world, canvas, "Stick", {kBottomLeft, kBottomLeft, {50, 50}, {kStickSize, kStickSize}},
                             "hud_stick_steer_ring");
    SceneObject& knob = AddImage(world, base.Object(), "Knob", {kCentre, kCentre, {0, 0}, {kKnobSize, kKnobSize}},
                                 "hud_stick_steer_knob")
                            .Object();
    // The stick component goes on the ring, which takes the touches, and moves the knob that is
    // its child.
    base.Object().AddComponent<VirtualStick>().knob = knob;
}

void AddActionButtons(World& world, SceneObject& canvas, const Ref<Controller>& controller) {
    // Offsets count from the bottom-right corner. Dodge covers 40 to 180 from the right edge and
    // sprint 200 to 340, which leaves 20 between them; the view button starts 200 up, clear of
    // dodge's top at 180.
    Button& dodge =
        AddButton(world, canvas, "Dodge", {kBottomRight, kBottomRight, {-40, 40}, {kRoundButton, kRoundButton}},
                  "hud_dodge_fire_round", "DODGE");
    dodge.pressedColor = kPressedTint;
    dodge.onPress.Add(OnController(controller, [](Controller& c) { c.PressDodge(); }));
    Button& sprint =
        AddButton(world, canvas, "Sprint", {kBottomRight, kBottomRight, {-200, 40}, {kRoundButton, kRoundButton}},
                  "hud_sprint_boost_round", "SPRINT");
    sprint.pressedColor = kPressedTint;
    // Sprint is a held state, so it needs both events: without the release handler the controller
    // would never be told that the finger has lifted.
    sprint.onPress.Add(OnController(controller, [](Controller& c) { c.HoldSprint(true); }));
    sprint.onRelease.Add(OnController(controller, [](Controller& c) { c.HoldSprint(false); }));
    Button& view = AddButton(world, canvas, "Camera", {kBottomRight, kBottomRight, {-70, 200}, {150, 70}},
                             "hud_camera_button", "VIEW");
    view.pressedColor = kPressedTint;
    view.onPress.Add(OnController(controller, [](Controller& c) { c.PressCameraSwitch(); }));
}

}  // namespace

void BuildSandboxControls(World& world, Controller& controller) {
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    AddStick(world, canvas);
    AddActionButtons(world, canvas, Ref<Controller>(controller));

    auto& back = canvas.AddComponent<BackToMenu>();
    Button& menu = AddButton(world, canvas, "Menu", {kTopLeft, kTopLeft, {24, -24}, {150, 64}}, "menu_button", "MENU");
    // The handler holds a handle to the component on this canvas, so it does nothing once that
    // component is gone.
    menu.onClick.Add([target = Ref<BackToMenu>(back)] {
        if (BackToMenu* exit = target.Get()) exit->GoBack();
    });

    Image& strip =
        AddImage(world, canvas, "HelpPanel", {kTopCentre, kTopCentre, {0, -20}, {880, 40}}, "hud_help_panel");
    Text& help = AddText(world, strip.Object(), "Help", {kCentre, kCentre, {0, 0}, {860, 34}},
                         "Arrows or WASD: pitch and roll   Shift: sprint   M: dodge   Space: view   Esc: menu", 22);
    help.color = {1.0f, 1.0f, 1.0f, 0.85f};
}

}  // namespace gf
