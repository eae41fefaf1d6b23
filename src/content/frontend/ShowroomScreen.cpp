/*
 * Builds the flat widgets over the showroom stage and connects them to a Car_selection_Control in
 * two directions. Clicks travel through Bind to the control's commands, and the control receives
 * references to the texts and objects it has to fill, show or hide. Texts such as the cash and the
 * price therefore start empty here. The control must exist before the screen is built, and the
 * owned mark must exist before the caption component that refers to it, which is why the bottom
 * row builds the caption.
 */
#include "content/frontend/ShowroomScreen.h"

#include <functional>
#include <string>

#include "content/frontend/Padlock.h"
#include "content/frontend/ScreenKit.h"
#include "content/race/GameplayScene.h"
#include "frontend/CarSelectionControl.h"
#include "frontend/ShowroomCaption.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

using namespace screen_kit;

constexpr float kMargin = kSafeMargin;
constexpr float kRowHeight = 80.0f;
/// The bottom row's middle group; with the continue button it fits a 4:3 screen.
constexpr float kGroupWidth = 400.0f;
// Two halves of 190 in a group of 400 leave a gap of 20 between the tag on the left and the button
// on the right.
constexpr float kHalfGroup = 190.0f;

// Adds a click handler that holds a Ref instead of a plain reference and looks the control up on
// every click. When the lookup gives null the click does nothing, so a button may outlast the
// control. Member functions such as &Car_selection_Control::Buy fit the command parameter because
// std::function calls them on the control passed in.
void Bind(Button& button, Car_selection_Control& showroom, std::function<void(Car_selection_Control&)> command) {
    button.onClick.Add([ref = Ref<Car_selection_Control>(showroom), command = std::move(command)] {
        if (Car_selection_Control* s = ref.Get()) command(*s);
    });
}

void AddBalance(World& world, SceneObject& canvas, Car_selection_Control& showroom) {
    Image& panel =
        AddImage(world, canvas, "Balance", Anchored(kTopRight, {-kMargin, -kMargin}, {280, 72}), "menu_panel");
    AddText(world, panel.Object(), "Heading", Anchored(kLeft, {18, 0}, {90, 40}), "CASH", 24).color = kDimText;
    Text& cash = AddText(world, panel.Object(), "Cash", Anchored(kRight, {-18, 0}, {170, 56}), "", 36);
    cash.alignment = TextAlignment::MiddleRight;
    cash.color = kGold;
    showroom.Cash = Ref<Text>(cash);

    // The extra 84 is the balance panel's height of 72 plus a gap of 12, so this button hangs just
    // below the panel. Change it together with the panel's height.
    Button& reward = AddScreenButton(world, canvas, "Reward", Anchored(kTopRight, {-kMargin, -kMargin - 84}, {280, 64}),
                                     "VIDEO  +$750");
    Bind(reward, showroom, &Car_selection_Control::reward);
}

// Adds the car's name and a ShowroomCaption on the control's own object. The owned mark and its
// text come in as parameters because the caption refers to them as well as to the name, so the
// caller must have created them first.
void AddCarCaption(World& world, SceneObject& canvas, Car_selection_Control& showroom, SceneObject& ownedMark,
                   Text& ownedText) {
    // Sits 20 units above the bottom row: margin, plus row height 80, plus 20. The plate and the
    // name share this place, so the name is centred on the plate without being its child.
    const WidgetPlace place = Anchored(kBottom, {0, kMargin + kRowHeight + 20}, {kGroupWidth, 68});
    SceneObject& plate = AddImage(world, canvas, "NamePlate", place, "menu_panel").Object();
    Text& name = AddText(world, canvas, "CarName", place, "", 48);
    // The lock mark sits at the plate's left end, clear of the name.
    showroom.Lock = Ref<SceneObject>(AddPadlock(world, plate, "Lock", Anchored(kLeft, {14, 0}, {56, 56}), 40));
    auto& caption = showroom.Object().AddComponent<ShowroomCaption>();
    caption.showroom = Ref<Car_selection_Control>(showroom);
    // Names go in by car index, the same order in which the stage fills the control's Cars, so one
    // index fits both lists.
    for (int i = 0; i < Car_selection_Control::kCarCount; ++i)
        caption.carNames.emplace_back(gameplay::PlayerCarName(i));
    caption.name = Ref<Text>(name);
    caption.ownedMark = Ref<SceneObject>(ownedMark);
    caption.ownedText = Ref<Text>(ownedText);
}

// The bottom row's middle: the price and buy button of a car for sale, or the owned mark and
// the select button of a car in the garage. The showroom shows one or the other.
void AddBottomRow(World& world, SceneObject& canvas, Car_selection_Control& showroom) {
    // Price tag and owned group share this one place, so they cover each other if both are shown
    // at once.
    const WidgetPlace group = Anchored(kBottom, {0, kMargin}, {kGroupWidth, kRowHeight});

    SceneObject& priceTag = AddWidgetObject(world, canvas, "PriceTag", group);
    AddImage(world, priceTag, "Tag", Anchored(kLeft, {0, 0}, {kHalfGroup, kRowHeight}), "menu_panel");
    Text& amount = AddText(world, priceTag, "Amount", Anchored(kLeft, {0, 0}, {kHalfGroup, kRowHeight}), "", 36);
    amount.color = kGold;
    Button& buy = AddScreenButton(world, priceTag, "Buy", Anchored(kRight, {0, 0}, {kHalfGroup, kRowHeight}), "BUY",
                                  ButtonStyle::Primary);
    Bind(buy, showroom, &Car_selection_Control::Buy);
    showroom.Price_label = Ref<SceneObject>(priceTag);
    showroom.Amount = Ref<Text>(amount);

    SceneObject& owned = AddWidgetObject(world, canvas, "Owned", group);
    AddImage(world, owned, "Tag", Anchored(kLeft, {0, 0}, {kHalfGroup, kRowHeight}), "menu_panel");
    Text& mark = AddText(world, owned, "Mark", Anchored(kLeft, {0, 0}, {kHalfGroup, kRowHeight}), "OWNED", 32);
    mark.color = {0.45f, 0.9f, 0.5f, 1.0f};
    Button& select =
        AddScreenButton(world, owned, "Select", Anchored(kRight, {0, 0}, {kHalfGroup, kRowHeight}), "SELECT");
    Bind(select, showroom, &Car_selection_Control::Select);
    // The control gets the Button itself here, while for the price tag it gets the whole object.
    showroom.Select_ = Ref<Button>(select);
    AddCarCaption(world, canvas, showroom, owned, mark);
}

// Builds the alert and gives it to the control, which decides when to show it. Both buttons close
// it, and the video button also runs the same reward command as the button under the balance.
void AddAlert(World& world, SceneObject& canvas, Car_selection_Control& showroom) {
    SceneObject& alert = AddDialog(world, canvas, "NotEnoughCash", {660, 340}, "NOT ENOUGH CASH");
    AddText(world, DialogPanel(alert), "Message", {kCentre, kCentre, {0, 20}, {600, 110}},
            "Win races to earn more cash,\nor watch a video for $750.", 30)
        .color = kPlainText;
    Button& ok = AddDialogButton(world, alert, "Ok", "OK", 0, 2);
    Button& video = AddDialogButton(world, alert, "Video", "VIDEO +$750", 1, 2, ButtonStyle::Primary);
    SwapOnClick(ok, nullptr, &alert);
    Bind(video, showroom, &Car_selection_Control::reward);
    SwapOnClick(video, nullptr, &alert);
    showroom.Coins_Alert = Ref<SceneObject>(alert);
}

}  // namespace

SceneObject& BuildShowroomScreen(World& world, Car_selection_Control& showroom) {
    SceneObject& canvas = AddScreenCanvas(world, showroom_ui::kCanvas);
    AddTitle(world, canvas, "Title", "SHOWROOM");
    Bind(AddBackButton(world, canvas), showroom, &Car_selection_Control::Back);
    AddBalance(world, canvas, showroom);

    const float arrowSize = 104.0f;
    Bind(AddScreenButton(world, canvas, "Previous", Anchored(kLeft, {kMargin, 20}, {arrowSize, arrowSize}), "\u2190"),
         showroom, &Car_selection_Control::Previous_Car);
    Bind(AddScreenButton(world, canvas, "Next", Anchored(kRight, {-kMargin, 20}, {arrowSize, arrowSize}), "\u2192"),
         showroom, &Car_selection_Control::Next_Car);

    AddBottomRow(world, canvas, showroom);

    Button& next =
        AddScreenButton(world, canvas, "Continue", Anchored(kBottomRight, {-kMargin, kMargin}, {240, kRowHeight}),
                        "CONTINUE", ButtonStyle::Primary);
    // No click handler is added here: the control gets just the object, and the caller finds the
    // button by its path to bind it.
    showroom.next = Ref<SceneObject>(next.Object());
    AddAlert(world, canvas, showroom);
    return canvas;
}

}  // namespace gf
