/*
 * Covers the widget listing, the slider's value rules, the path-driven pointer driver and the
 * event type behind widget callbacks. The listing and driver tests build widgets in a UiTestScene,
 * while the slider and the event are tested on their own without a world. Driver calls take effect
 * in the frame that follows them, so those checks run a frame before reading the button or the
 * log.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace gf {
namespace {

using Log = std::vector<std::string>;

TEST(Widgets, ActiveWidgetsListsPathsKindsAndStateInDrawOrder) {
    test::UiTestScene scene;
    SceneObject& dashboard = scene.Place("Dashboard", {0, 0}, {400, 200});
    scene.Place("Speed", {10, 10}, {80, 30}, &dashboard).AddComponent<Text>().text = "42";
    SceneObject& fire = scene.Place("Fire", {100, 10}, {60, 60}, &dashboard);
    fire.AddComponent<Image>();
    // A second widget on the same object gets its own entry, listed after the image because it was
    // added later.
    fire.AddComponent<Button>().interactable = false;
    auto& health = scene.Place("Health", {200, 10}, {100, 20}, &dashboard).AddComponent<Slider>();
    health.SetRange(0, 100);
    health.SetValue(75);
    // The inactive object must stay out of the list: the four entries are one text, an image and a
    // button, and one slider.
    scene.Place("Paused", {0, 0}, {10, 10}).AddComponent<Text>().Object().SetActive(false);

    const std::vector<WidgetInfo> widgets = UiSystem::ActiveWidgets(scene.world);
    ASSERT_EQ(widgets.size(), 4u);
    EXPECT_EQ(widgets[0].path, "Canvas/Dashboard/Speed");
    EXPECT_EQ(widgets[0].kind, "Text");
    EXPECT_EQ(widgets[0].text, "42");
    EXPECT_EQ(widgets[0].screenRect, (Rect{{10, 10}, {90, 40}}));
    EXPECT_EQ(widgets[1].path, "Canvas/Dashboard/Fire");
    EXPECT_EQ(widgets[1].kind, "Image");
    EXPECT_EQ(widgets[2].kind, "Button");
    EXPECT_FALSE(widgets[2].interactable);
    EXPECT_EQ(widgets[3].path, "Canvas/Dashboard/Health");
    EXPECT_EQ(widgets[3].value, 75.0f);
}

// The value goes to 0.4 and is reported, and the repeat is silent. 3.0 is clamped to the default
// maximum of 1 and reported, and NaN changes nothing. The new range 2 to 10 lifts 1 to 2, which is
// reported as well.
TEST(Widgets, SliderClampsAndReportsOnlyRealChanges) {
    Slider slider;
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    slider.SetValue(0.4f);
    slider.SetValue(0.4f);
    slider.SetValue(3.0f);
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    slider.SetRange(10, 2);  // reversed bounds swap; the value is pulled into the range
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 1.0f, 2.0f}));
    EXPECT_EQ(slider.MinValue(), 2.0f);
    EXPECT_EQ(slider.NormalizedValue(), 0.0f);
}

TEST(Widgets, PointerDriverPressesAndReleasesByPathThroughRealPointers) {
    test::UiTestScene scene;
    SceneObject& hud = scene.Place("Hud", {0, 0}, {1280, 720});
    Button& throttle = scene.PlaceButton("Throttle", {1100, 20}, {150, 150}, &hud);
    scene.PlaceButton("Reset", {20, 600}, {100, 100}, &hud);

    PointerDriver driver(scene.world);
    EXPECT_TRUE(driver.Press("Canvas/Hud/Throttle"));
    EXPECT_FALSE(driver.Press("Canvas/Hud/Throttle"));  // already held
    EXPECT_FALSE(driver.Press("Canvas/Hud/Missing"));
    scene.Frame();
    EXPECT_TRUE(throttle.IsPressed());
    // The driver aims at the middle of the button: 1100 + 150 / 2 and 20 + 150 / 2.
    EXPECT_EQ(scene.input.FindPointer(Input::kFirstSyntheticPointerId)->position, glm::vec2(1175, 95));

    // The throttle is still held, so the click needs a pointer of its own. Its press and release
    // are both handled in the next frame.
    EXPECT_TRUE(driver.Click("Canvas/Hud/Reset"));
    scene.Frame();
    EXPECT_TRUE(driver.Release("Canvas/Hud/Throttle"));
    EXPECT_FALSE(driver.Release("Canvas/Hud/Throttle"));
    scene.Frame();
    EXPECT_EQ(scene.TakeLog(), (Log{"Throttle:press", "Reset:press", "Reset:release", "Reset:click", "Throttle:release",
                                    "Throttle:click"}));
    EXPECT_TRUE(driver.Press("Canvas/Hud/Reset"));  // a freed slot serves the next press
    EXPECT_TRUE(driver.IsHolding("Canvas/Hud/Reset"));
    EXPECT_FALSE(driver.IsHolding("Canvas/Hud/Throttle"));
}

TEST(Widgets, AnEventCallsTheHandlersItHadWhenItWasRaised) {
    UiEvent<int> event;
    std::vector<int> calls;
    event.Add([&](int v) {
        calls.push_back(v);
        event.Clear();  // the raise under way still reaches the rest
    });
    event.Add([&](int v) {
        calls.push_back(10 + v);
        event.Add([&](int w) { calls.push_back(100 + w); });  // counts from the next raise
    });
    event.Add([&](int v) { calls.push_back(20 + v); });
    // The first raise gives 1, 11 and 21, although the first handler has emptied the list. Only
    // the handler added during that raise remains, so the second raise gives 102 alone.
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 21}));
    EXPECT_EQ(event.Size(), 1u);  // the one added after the clear
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 21, 102}));
}

}  // namespace
}  // namespace gf
