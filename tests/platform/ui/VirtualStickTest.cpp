/*
 * Steers a virtual stick with queued pointer events and checks the Horizontal and Vertical axes
 * that Input then reports. The scene builds on UiTestScene: a base with a button and the stick, a
 * knob under it, and a separate Dodge button for a second finger. Each Frame call queues its
 * events and runs one frame, after which the axes are read.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiTestScene.h"
#include "platform/ui/VirtualStick.h"

namespace gf {
namespace {

// A stick 200 px wide with its lower-left corner at (100, 100): centre (200, 200), reach 100 px.
struct StickScene : test::UiTestScene {
    StickScene() {
        SceneObject& base = Place("Stick", {100, 100}, {200, 200});
        base.AddComponent<Button>();
        knob = &Place("Knob", {0, 0}, {40, 40}, &base);
        stick = &base.AddComponent<VirtualStick>();
        stick->knob = knob;
        PlaceButton("Dodge", {1000, 100}, {100, 100});
        Frame();
    }
    glm::vec2 Axes() const { return {input.GetAxis("Horizontal"), input.GetAxis("Vertical")}; }

    SceneObject* knob = nullptr;
    VirtualStick* stick = nullptr;
};

TEST(VirtualStickTest, DraggingFeedsBothAxesWithinReach) {
    StickScene scene;
    // The finger is 50 px right of the centre, and 50 / 100 of the reach gives 0.5. The knob moves
    // by the same 50 units.
    scene.Frame({InputEvent::PointerDown(1, {250, 200})});
    EXPECT_FLOAT_EQ(scene.Axes().x, 0.5f);
    EXPECT_FLOAT_EQ(scene.Axes().y, 0.0f);
    EXPECT_FLOAT_EQ(scene.knob->GetComponent<UiRect>()->anchoredPosition.x, 50.0f);

    // Far beyond the rim the stick reads full deflection in that direction, not more.
    scene.Frame({InputEvent::PointerMove(1, {200, 600})});
    EXPECT_NEAR(scene.Axes().x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(scene.Axes().y, 1.0f);

    // Near the middle: the dead zone.
    scene.Frame({InputEvent::PointerMove(1, {203, 198})});
    EXPECT_EQ(scene.Axes(), glm::vec2(0.0f));

    // The offset (-100, -100) is about 141 px long, so it is scaled back to length 1, giving
    // -0.7071 on each axis.
    scene.Frame({InputEvent::PointerMove(1, {100, 100})});
    EXPECT_NEAR(scene.Axes().x, -0.7071f, 1e-3f);
    EXPECT_NEAR(scene.Axes().y, -0.7071f, 1e-3f);
    scene.Frame({InputEvent::PointerUp(1, {100, 100})});
    EXPECT_EQ(scene.Axes(), glm::vec2(0.0f));
}

TEST(VirtualStickTest, AnotherFingerOnAButtonLeavesTheStickHeld) {
    StickScene scene;
    scene.Frame({InputEvent::PointerDown(1, {300, 200})});
    scene.Frame({InputEvent::PointerDown(2, {1050, 150})});
    EXPECT_EQ(scene.TakeLog(), std::vector<std::string>{"Dodge:press"});
    EXPECT_FLOAT_EQ(scene.Axes().x, 1.0f);
    scene.Frame({InputEvent::PointerUp(2, {1050, 150})});
    EXPECT_FLOAT_EQ(scene.Axes().x, 1.0f);
    scene.Frame({InputEvent::PointerUp(1, {300, 200})});
    EXPECT_FLOAT_EQ(scene.Axes().x, 0.0f);
}

TEST(VirtualStickTest, AFingerThatWentDownElsewhereDoesNotSteer) {
    StickScene scene;
    scene.Frame({InputEvent::PointerDown(3, {600, 200})});
    // This point lies inside the stick's rectangle, so only the place where the finger went down
    // keeps the axes at zero.
    scene.Frame({InputEvent::PointerMove(3, {290, 200})});
    EXPECT_EQ(scene.Axes(), glm::vec2(0.0f));
}

TEST(VirtualStickTest, SwitchingTheStickOffReleasesTheAxes) {
    StickScene scene;
    scene.Frame({InputEvent::PointerDown(1, {300, 200})});
    ASSERT_FLOAT_EQ(scene.Axes().x, 1.0f);
    // No frame runs before the next check, so switching off has to clear the axes by itself.
    scene.stick->SetEnabled(false);
    EXPECT_EQ(scene.Axes(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace gf
