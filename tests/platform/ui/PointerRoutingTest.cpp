#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

using Log = std::vector<std::string>;
using test::UiTestScene;

TEST(PointerRouting, TwoPointersHoldTwoButtonsAndReleaseIndependently) {
    UiTestScene scene;
    Button& throttle = scene.PlaceButton("Throttle", {1100, 20}, {150, 150});
    Button& steer = scene.PlaceButton("SteerLeft", {20, 20}, {150, 150});

    scene.Frame({InputEvent::PointerDown(0, {1175, 95}), InputEvent::PointerDown(1, {95, 95})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Throttle:press", "SteerLeft:press"}));
    EXPECT_TRUE(throttle.IsPressed());
    EXPECT_TRUE(steer.IsPressed());
    EXPECT_EQ(steer.Look(), ButtonLook::Pressed);
    EXPECT_EQ(scene.ui.HeldBy(1), &steer);

    scene.Frame({InputEvent::PointerUp(1, {95, 95})});
    EXPECT_EQ(scene.TakeLog(), (Log{"SteerLeft:release", "SteerLeft:click"}));
    EXPECT_TRUE(throttle.IsPressed());
    EXPECT_FALSE(steer.IsPressed());

    scene.Frame({InputEvent::PointerUp(0, {1175, 95})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Throttle:release", "Throttle:click"}));
    EXPECT_EQ(throttle.Look(), ButtonLook::Normal);
}

// Records whether the throttle looked pressed when its update ran.
class PedalReader : public Component {
public:
    explicit PedalReader(const Button& pedal) : pedal_(pedal) {}
    void OnUpdate() override { seenPressed = pedal_.IsPressed(); }
    bool seenPressed = false;

private:
    const Button& pedal_;
};

TEST(PointerRouting, HandlersRunBeforeTheFramesUpdates) {
    UiTestScene scene;
    Button& pedal = scene.PlaceButton("Throttle", {0, 0}, {100, 100});
    auto& reader = scene.world.CreateObject("Reader").AddComponent<PedalReader>(pedal);
    scene.Frame({InputEvent::PointerDown(0, {50, 50})});
    EXPECT_TRUE(reader.seenPressed);
}

TEST(PointerRouting, PointerThatLeavesTheButtonReleasesItWithoutAClick) {
    UiTestScene scene;
    Button& fire = scene.PlaceButton("Fire", {0, 0}, {100, 100});
    scene.PlaceButton("Boost", {200, 0}, {100, 100});

    scene.Frame({InputEvent::PointerDown(4, {50, 50})});
    scene.Frame({InputEvent::PointerMove(4, {250, 50})});
    EXPECT_TRUE(fire.IsPressed());  // still bound to the button it went down on
    scene.Frame({InputEvent::PointerUp(4, {250, 50})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Fire:press", "Fire:release"}));
    EXPECT_FALSE(fire.IsPressed());

    // A tap within one frame is a full press, release and click.
    scene.Frame({InputEvent::PointerDown(4, {50, 50}), InputEvent::PointerUp(4, {50, 50})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Fire:press", "Fire:release", "Fire:click"}));
}

TEST(PointerRouting, NonInteractableDisabledAndInactiveButtonsIgnorePointers) {
    UiTestScene scene;
    Button& locked = scene.PlaceButton("Locked", {0, 0}, {100, 100});
    locked.interactable = false;
    EXPECT_EQ(locked.Look(), ButtonLook::Disabled);
    scene.PlaceButton("Off", {200, 0}, {100, 100}).SetEnabled(false);

    // An inactive button on top lets the pointer reach the one beneath.
    scene.PlaceButton("Below", {400, 0}, {100, 100});
    scene.PlaceButton("Hidden", {400, 0}, {100, 100}).Object().SetActive(false);

    scene.Frame({InputEvent::PointerDown(0, {50, 50}), InputEvent::PointerDown(1, {250, 50}),
                 InputEvent::PointerDown(2, {450, 50})});
    scene.Frame(
        {InputEvent::PointerUp(0, {50, 50}), InputEvent::PointerUp(1, {250, 50}), InputEvent::PointerUp(2, {450, 50})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Below:press", "Below:release", "Below:click"}));
}

TEST(PointerRouting, TopmostWidgetTakesThePointer) {
    UiTestScene scene;
    // Later siblings draw over earlier ones; children over their parent.
    scene.PlaceButton("Back", {0, 0}, {200, 200});
    Button& front = scene.PlaceButton("Front", {50, 50}, {100, 100});
    Button& child = scene.PlaceButton("Child", {0, 0}, {20, 20}, &front.Object());
    // A label over the button lets pointers through; an icon inside a button passes them to it.
    scene.Place("Label", {40, 40}, {50, 50}, &front.Object()).AddComponent<Text>().text = "GO";
    scene.Place("Icon", {0, 80}, {20, 20}, &front.Object()).AddComponent<Image>();
    // A panel image drawn over a button blocks it.
    scene.PlaceButton("Covered", {600, 0}, {100, 100});
    scene.Place("Panel", {550, 0}, {200, 200}).AddComponent<Image>();

    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {100, 100}), &front);
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {60, 60}), &child);
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {130, 130}), &front);  // the label's area
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {60, 140}), &front);   // the icon's area
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {650, 50}), nullptr);

    scene.Frame({InputEvent::PointerDown(0, {100, 100}), InputEvent::PointerDown(1, {10, 10}),
                 InputEvent::PointerDown(2, {650, 50})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Front:press", "Back:press"}));
}

TEST(PointerRouting, TopCanvasBySortOrderWinsWhateverItsCreationOrder) {
    UiTestScene scene;
    SceneObject& overlay = scene.world.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = -1;
    Button& game = scene.PlaceButton("Game", {0, 0}, {100, 100});
    scene.PlaceButton("Under", {0, 0}, {100, 100}, &overlay);
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &game);
}

// The router keeps its widget list between pointers: every change of what is on screen and in
// what order must still reach it.
TEST(PointerRouting, HitTestsFollowChangesToTheWidgetsBetweenPointers) {
    UiTestScene scene;
    Button& back = scene.PlaceButton("Back", {0, 0}, {100, 100});
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &back);

    Button& front = scene.PlaceButton("Front", {0, 0}, {100, 100});  // made after the list was built
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &front);
    front.Object().SetActive(false);
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &back);
    front.Object().SetActive(true);
    front.SetEnabled(false);  // a disabled widget catches nothing
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &back);
    front.SetEnabled(true);

    SceneObject& overlay = scene.world.CreateObject("Overlay");
    Canvas& canvas = overlay.AddComponent<Canvas>();
    canvas.sortOrder = 5;
    Button& top = scene.PlaceButton("Top", {0, 0}, {100, 100}, &overlay);
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &top);
    canvas.sortOrder = -5;  // a plain field: the list notices the new order all the same
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &front);

    scene.world.Destroy(front.Object());
    scene.Frame();
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &back);
}

TEST(PointerRouting, ButtonHiddenWhileHeldLosesItsPointerWithoutARelease) {
    UiTestScene scene;
    Button& pedal = scene.PlaceButton("Throttle", {0, 0}, {100, 100});
    scene.Frame({InputEvent::PointerDown(0, {50, 50})});
    pedal.Object().SetActive(false);
    scene.Frame();
    EXPECT_FALSE(pedal.IsPressed());
    EXPECT_EQ(scene.ui.HeldBy(0), nullptr);
    pedal.Object().SetActive(true);
    scene.Frame({InputEvent::PointerUp(0, {50, 50})});
    EXPECT_EQ(scene.TakeLog(), (Log{"Throttle:press"}));
}

}  // namespace
}  // namespace gf
