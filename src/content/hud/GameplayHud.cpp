/*
 * Builds the race screen's widgets and ties them to a VehicleCamera, which serves as the
 * go-between for the player's car. Presses, releases and clicks become calls on the camera through
 * OnCamera, and in return the camera's fields receive the texts, needle and buttons it has to
 * update. WeaponButtons and PlayerCarButton components get their own references for the same
 * purpose. Other widgets, such as the lap clock, the health bar and the rivals' panel, are created
 * under fixed names without being handed to anyone here, so those names must stay as they are.
 */
#include "content/hud/GameplayHud.h"

#include <string>
#include <utility>

#include "combat/WeaponButtons.h"
#include "content/hud/HudWidgets.h"
#include "core/GameManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"
#include "vehicle/CarSwitch.h"
#include "vehicle/PlayerCarButton.h"
#include "vehicle/VehicleCamera.h"

namespace gf {
namespace {

using namespace anchors;

constexpr glm::vec2 kTopButtonSize{84.0f, 64.0f};
// Button width 84 plus a gap of 8.
constexpr float kTopButtonStep = 92.0f;

/// A button handler that runs `operation` on the camera while it exists.
template <class F>
UiEvent<>::Handler OnCamera(const Ref<VehicleCamera>& camera, F operation) {
    // Captures the Ref by value and looks the camera up on every event, so a handler that outlives
    // the camera does nothing. Anything else the operation does is skipped then too.
    return [camera, operation = std::move(operation)] {
        if (VehicleCamera* target = camera.Get()) operation(*target);
    };
}

using CameraOperation = void (*)(VehicleCamera&);

/// A control that acts while held: `held` on press, `released` on release.
struct HoldControl {
    // Also the object's name under the canvas: BuildDriving looks up SteerLeft, SteerRight and
    // Throttle by it.
    const char* name;
    // Anchor, pivot, offset and size. With anchor and pivot both in the bottom-right corner a
    // negative x moves inwards: Throttle covers 40 to 180 from the right edge and Reverse starts
    // at 200, leaving a gap of 20. Upwards, Throttle ends at 260, Boost covers 280 to 370 and Fire
    // starts at 400.
    WidgetPlace place;
    const char* sprite;
    // Empty where the sprite alone has to tell what the control does.
    const char* caption;
    // A plain function pointer, so the table's lambdas cannot capture anything.
    CameraOperation held;
    // Has to undo what the press did, for example by sending 0 after a steering value of 1, or the
    // car would keep acting on the last value.
    CameraOperation released;
};

// Steering bottom-left; pedals, handbrake, boost and fire bottom-right.
const HoldControl kHoldControls[] = {
    {"SteerLeft",
     {kBottomLeft, kBottomLeft, {40, 40}, {170, 170}},
     "hud_steer_left",
     "",
     [](VehicleCamera& c) { c.CarSteer(-1.0f); },
     [](VehicleCamera& c) { c.CarSteer(0.0f); }},
    {"SteerRight",
     {kBottomLeft, kBottomLeft, {230, 40}, {170, 170}},
     "hud_steer_right",
     "",
     [](VehicleCamera& c) { c.CarSteer(1.0f); },
     [](VehicleCamera& c) { c.CarSteer(0.0f); }},
    {"Throttle",
     {kBottomRight, kBottomRight, {-40, 40}, {140, 220}},
     "hud_pedal_throttle",
     "",
     [](VehicleCamera& c) { c.CarAccelForward(1.0f); },
     [](VehicleCamera& c) { c.CarAccelForward(0.0f); }},
    {"Reverse",
     {kBottomRight, kBottomRight, {-200, 40}, {120, 150}},
     "hud_pedal_reverse",
     "",
     [](VehicleCamera& c) { c.CarAccelBack(-1.0f); },
     [](VehicleCamera& c) { c.CarAccelBack(0.0f); }},
    {"Handbrake",
     {kBottomRight, kBottomRight, {-200, 210}, {120, 80}},
     "hud_handbrake",
     "BRAKE",
     [](VehicleCamera& c) { c.CarHandBrake(true); },
     [](VehicleCamera& c) { c.CarHandBrake(false); }},
    {"Boost",
     {kBottomRight, kBottomRight, {-40, 280}, {140, 90}},
     "hud_boost",
     "BOOST",
     [](VehicleCamera& c) { c.CarShift(true); },
     [](VehicleCamera& c) { c.CarShift(false); }},
    {"Fire",
     {kBottomRight, kBottomRight, {-40, 400}, {140, 140}},
     "hud_fire",
     "FIRE",
     [](VehicleCamera& c) { c.Fire_Down(); },
     [](VehicleCamera& c) { c.Fire_Up(); }},
};

template <class F>
void BindClick(Button& button, const Ref<VehicleCamera>& camera, F operation) {
    button.onClick.Add(OnCamera(camera, std::move(operation)));
}

// Creates the held controls from the table, with one handler for press and one for release, so
// holding needs no check per frame here.
void BuildDriving(World& world, SceneObject& canvas, VehicleCamera& camera) {
    const Ref<VehicleCamera> ref(camera);
    for (const HoldControl& control : kHoldControls) {
        Button& button = AddButton(world, canvas, control.name, control.place, control.sprite, control.caption);
        button.onPress.Add(OnCamera(ref, control.held));
        button.onRelease.Add(OnCamera(ref, control.released));
    }
    // Must follow the loop, which creates these children. Renaming them in the table breaks the
    // lookups without a compile error.
    camera.Control_L = canvas.FindChild("SteerLeft");
    camera.Control_R = canvas.FindChild("SteerRight");
    camera.drive_paddle = canvas.FindChild("Throttle");
}

void BuildDashboard(World& world, SceneObject& canvas, VehicleCamera& camera) {
    SceneObject& panel =
        AddImage(world, canvas, "Dashboard", {kBottomCentre, kBottomCentre, {0, 20}, {360, 170}}, "hud_dashboard_panel")
            .Object();
    // The dial's radius is 75. The needle is 70 long and turns about a point a tenth of the way
    // up, so its tip reaches 63 from the centre and stays inside the dial.
    SceneObject& dial =
        AddImage(world, panel, "Tachometer", {{0.28f, 0.5f}, kCentre, {0, 0}, {150, 150}}, "hud_tacho_dial").Object();
    // The needle turns about its foot, which sits on the dial's centre.
    Image& needle = AddImage(world, dial, "Needle", {kCentre, {0.5f, 0.1f}, {0, 0}, {10, 70}}, "hud_tacho_needle");
    Text& speed = AddText(world, panel, "Speed", {{0.75f, 0.65f}, kCentre, {0, 0}, {160, 60}}, "0", 44);
    Text& gear = AddText(world, panel, "Gear", {{0.75f, 0.25f}, kCentre, {0, 0}, {80, 50}}, "N", 36);
    // The order is that of the CarUI fields: needle, speed, gear.
    camera.CarUI = {Ref<Image>(needle), Ref<Text>(speed), Ref<Text>(gear)};
}

/// "POS 1/4   LAP 0/3" from separate texts, so each number is its own widget.
void BuildRaceTexts(World& world, SceneObject& topBar, VehicleCamera& camera) {
    SceneObject& race = AddWidgetObject(world, topBar, "Race", {kLeftMiddle, kLeftMiddle, {0, 0}, {600, 64}});
    // Places one text by its left edge and width, and returns it so that the number fields can go
    // straight to the camera. Offsets continue from the previous widget: Position starts at 80 and
    // is 50 wide, so the slash starts at 130 and Total at 150.
    auto text = [&](std::string name, float x, float width, std::string value) -> Text& {
        const WidgetPlace place{kLeftMiddle, kLeftMiddle, {x, 0}, {width, 64}};
        return AddText(world, race, std::move(name), place, std::move(value), 36);
    };
    text("PositionCaption", 0, 80, "POS");
    // The starting values are placeholders until the camera's side writes the real numbers.
    camera.RankText = text("Position", 80, 50, "1");
    text("PositionSlash", 130, 20, "/");
    camera.Total_Rank = text("Total", 150, 50, "0");
    text("LapCaption", 220, 80, "LAP");
    camera.Cur_lap = text("Lap", 300, 50, "0");
    text("LapSlash", 350, 20, "/");
    camera.total_lap = text("TotalLaps", 370, 50, "0");
    // The lap clock: filled in by the race (LapTimeReadout).
    const auto clock = [&](const char* name, float y, int fontSize) {
        Text& line = AddText(world, race, name, {kLeftMiddle, kLeftMiddle, {440, y}, {160, 30}}, "", fontSize);
        line.alignment = TextAlignment::MiddleLeft;
    };
    // The clock column starts at x = 440, 20 past the end of TotalLaps at 370 + 50. The two lines
    // lie 28 apart, around the middle of the bar.
    clock("LapTime", 13, 26);
    clock("BestLap", -15, 20);
}

void BuildTopButtons(World& world, SceneObject& topBar, VehicleCamera& camera) {
    const Ref<VehicleCamera> ref(camera);
    // Slots count from the right edge inwards: slot 0 is at x = 0, slot 2 at -184. A new button
    // needs a free number, or it covers another.
    auto slot = [](int i) { return WidgetPlace{kRightMiddle, kRightMiddle, {-kTopButtonStep * i, 0}, kTopButtonSize}; };
    BindClick(AddButton(world, topBar, "Reset", slot(0), "hud_reset", "RESET"), ref,
              [](VehicleCamera& c) { c.RestCar(); });
    BindClick(AddButton(world, topBar, "Camera", slot(1), "hud_camera", "CAM"), ref,
              [](VehicleCamera& c) { c.CameraSwitch(); });
    BindClick(AddButton(world, topBar, "View", slot(2), "hud_view", "VIEW"), ref,
              [](VehicleCamera& c) { c.CarViewSwitch(); });
    BindClick(AddButton(world, topBar, "Police", slot(3), "hud_police", "SIREN"), ref,
              [](VehicleCamera& c) { c.PoliceLightSwitch(); });

    // The pair shares one slot: only one of them shows at a time.
    Button& autoOn = AddButton(world, topBar, "AutoOn", slot(4), "hud_auto_on", "AUTO");
    Button& autoOff = AddButton(world, topBar, "AutoOff", slot(4), "hud_auto_off", "MANUAL");
    // These two handlers do not change which button of the pair shows. Both objects are given to
    // the camera below, unlike the fire pair, which swaps itself.
    BindClick(autoOn, ref, [](VehicleCamera& c) {
        c.Auto_Accel_ON();
        c.ShowThrottleButtons(true);
    });
    BindClick(autoOff, ref, [](VehicleCamera& c) {
        c.Auto_Accel_OFF();
        c.ShowThrottleButtons(false);
    });
    camera.autorace_btn = &autoOn.Object();
    camera.manulrace_btn = &autoOff.Object();

    // Manual fire at the start: the automatic button shows, a click swaps the pair.
    Button& shootAuto = AddButton(world, topBar, "ShootAuto", slot(5), "hud_shoot_auto", "AUTO FIRE");
    Button& shootManual = AddButton(world, topBar, "ShootManual", slot(5), "hud_shoot_manual", "MANUAL FIRE");
    shootManual.Object().SetActive(false);
    const Ref<SceneObject> autoButton(shootAuto.Object());
    const Ref<SceneObject> manualButton(shootManual.Object());
    // Shows the button for the mode that can be chosen next: swap(true) hides ShootAuto and shows
    // ShootManual, and swap(false) does the reverse. Both buttons are held by Ref and checked
    // separately.
    auto swap = [autoButton, manualButton](bool automatic) {
        if (SceneObject* button = autoButton.Get()) button->SetActive(!automatic);
        if (SceneObject* button = manualButton.Get()) button->SetActive(automatic);
    };
    // The camera's mode and the buttons change in the same handler, so they cannot drift apart
    // through clicks. A change of fire mode made elsewhere would not move the buttons.
    BindClick(shootAuto, ref, [swap](VehicleCamera& c) {
        c.Auto_Shoot();
        swap(true);
    });
    BindClick(shootManual, ref, [swap](VehicleCamera& c) {
        c.Manual_Shoot();
        swap(false);
    });

    // Back to the player's own car after following a rival; shown only then (PlayerCarButton).
    Button& myCar = AddButton(world, topBar, "MyCar", slot(6), "hud_my_car", "MY CAR");
    myCar.Object().SetActive(false);
    // Sits on the bar, which is left active, and not on the button, which starts hidden.
    auto& shown = topBar.AddComponent<PlayerCarButton>();
    shown.camera = ref;
    shown.button = Ref<SceneObject>(myCar.Object());
    BindClick(myCar, ref, [](VehicleCamera& c) {
        // A camera object without a CarSwitch makes the click do nothing. Car_Id is read at the
        // click, so it is the current value and not the one from when the HUD was built.
        if (auto* carSwitch = c.Object().GetComponent<CarSwitch>())
            carSwitch->CurrentCarActive(GameManager::Instance(c.Context()).Car_Id);
    });
}

/// Weapon buttons "Weapon0" … "Weapon2" in a row above the steering, under the left thumb.
void BuildWeaponButtons(World& world, SceneObject& canvas, VehicleCamera& camera) {
    const Ref<VehicleCamera> ref(camera);
    // The steering buttons end at 40 + 170 = 210, so the row at 236 leaves 26 between them. Its
    // width of 3 steps, 276, is written for three weapons and does not follow kWeaponButtons.
    SceneObject& row = AddWidgetObject(world, canvas, "Weapons",
                                       {kBottomLeft, kBottomLeft, {40, 236}, {kTopButtonStep * 3, kTopButtonSize.y}});
    // Indexed by weapon number; with more weapons than captions the remaining entries would be
    // null.
    static constexpr const char* kWeaponCaptions[hud::kWeaponButtons] = {"GUN", "MISSILE", "RAY"};
    auto& display = row.AddComponent<WeaponButtons>();
    display.camera = ref;
    for (int weapon = 0; weapon < hud::kWeaponButtons; ++weapon) {
        // One index names the object and picks its sprite, so weapon 1 is "Weapon1" with
        // "hud_weapon_1".
        const std::string index = std::to_string(weapon);
        const WidgetPlace place{
            kLeftMiddle, kLeftMiddle, {kTopButtonStep * static_cast<float>(weapon), 0}, kTopButtonSize};
        Button& button = AddButton(world, row, "Weapon" + index, place, "hud_weapon_" + index, kWeaponCaptions[weapon]);
        // The number is captured by value, because the loop variable changes and is gone by the
        // time of a click.
        BindClick(button, ref, [weapon](VehicleCamera& c) { c.Weapon_Switch(weapon); });
        // An amber bar along the bottom edge marks the selected weapon; its ammunition sits top right.
        SceneObject& face = button.Object();
        Image& mark = AddImage(world, face, "Selected", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 4}, {64, 5}}, "hud_selected");
        // All marks start hidden; the display component holds references to them under the
        // weapon's index.
        mark.Object().SetActive(false);
        Text& ammo = AddText(world, face, "Ammo", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-4, -2}, {36, 18}}, "", 15);
        ammo.alignment = TextAlignment::MiddleRight;
        // The same index is used for marks, ammo texts and the number sent to Weapon_Switch, so
        // the three stay matched.
        display.marks[weapon] = Ref<SceneObject>(mark.Object());
        display.ammo[weapon] = Ref<Text>(ammo);
    }
}

/// The player's health bar, the rivals' panel and the damage overlay.
void BuildDamageDisplay(World& world, SceneObject& canvas) {
    // Stacked under the top bar, which ends 16 + 72 = 88 below the top edge. The health bar covers
    // 100 to 124 and the rivals' panel starts at 136, with 12 between neighbours.
    SceneObject& health = AddWidgetObject(world, canvas, "Health", {{0.0f, 1.0f}, {0.0f, 1.0f}, {24, -100}, {300, 24}});
    // Sets the scale to 0 to 100; no starting value is given here.
    health.AddComponent<Slider>().SetRange(0.0f, 100.0f);
    AddWidgetObject(world, canvas, "Rivals", {{0.0f, 1.0f}, {0.0f, 1.0f}, {24, -136}, {200, 120}});
    SceneObject& blood = AddWidgetObject(world, canvas, "Blood", {});
    StretchOverParent(blood);
    // The tag goes on the parent, which stays active, while the Flash child is what starts hidden.
    blood.SetTag("Blood");
    // A translucent red wash, so the road stays visible while it shows.
    Image& flash = AddImage(world, blood, "Flash", {}, "");
    StretchOverParent(flash.Object());
    flash.color = {0.7f, 0.0f, 0.0f, 0.3f};
    flash.Object().SetActive(false);
}

}  // namespace

// Creates the canvas first, since the builders hang their widgets under it, and the top bar before
// the two builders that fill it. The camera is passed by reference and has its widget fields
// overwritten, so building a second HUD for the same camera redirects it to the new widgets.
SceneObject& BuildGameplayHud(World& world, VehicleCamera& camera) {
    SceneObject& canvas = world.CreateObject(hud::kCanvas);
    auto& layout = canvas.AddComponent<Canvas>();
    layout.scaling = CanvasScaling::Expand;
    layout.withinSafeArea = true;
    canvas.AddComponent<UiScreen>();
    BuildDriving(world, canvas, camera);
    BuildDashboard(world, canvas, camera);
    BuildWeaponButtons(world, canvas, camera);
    // Across the top edge, 16 units in from each side: race texts on the left, buttons on the right.
    SceneObject& topBar = AddWidgetObject(world, canvas, "TopBar", {kTopCentre, kTopCentre, {0, -16}, {-32, 72}});
    // Once stretched, the width of -32 counts relative to the parent: a canvas 1280 wide gives a
    // bar of 1248.
    StretchAcrossParent(topBar);
    BuildRaceTexts(world, topBar, camera);
    BuildTopButtons(world, topBar, camera);
    BuildDamageDisplay(world, canvas);
    return canvas;
}

}  // namespace gf
