#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/UiLayout.h"

namespace gf {
namespace {

TEST(CanvasLayout, ScaleBlendsWidthAndHeightRatiosByTheMatchFactor) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{1920, 1080}, 0.0f, 1.5f},  // same aspect: every match factor agrees
        {{1920, 1080}, 1.0f, 1.5f},
        {{1024, 768}, 0.0f, 0.8f},  // 4:3 keeps the reference width
        {{1024, 768}, 1.0f, 768.0f / 720.0f},
        {{1024, 768}, 0.5f, std::sqrt(0.8f * 768.0f / 720.0f)},
        {{0, -5}, 0.0f, 1.0f / 1280.0f},  // a collapsed window counts as one pixel
    };
    Canvas canvas;
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasLayout, CornerAnchoredWidgetKeepsItsMarginOnAnyWindow) {
    test::UiTestScene scene;
    scene.canvasObject->GetComponent<Canvas>()->matchWidthOrHeight = 0.0f;
    SceneObject& gauge = scene.world.CreateObject("Gauge", scene.canvasObject);
    auto& rect = gauge.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(1.0f);  // upper-right corner
    rect.anchoredPosition = {-10, -10};
    rect.sizeDelta = {100, 50};
    // A child stretched over its parent's right half, inset by 5 units on every side.
    SceneObject& needle = scene.world.CreateObject("Needle", &gauge);
    auto& half = needle.AddComponent<UiRect>();
    half.anchorMin = {0.5f, 0.0f};
    half.anchorMax = {1.0f, 1.0f};
    half.sizeDelta = {-10, -10};

    // 16:9 at 1.5x: the canvas is 1280×720 units.
    EXPECT_EQ(ScreenRectOf(gauge, {1920, 1080}), (Rect{{1755, 990}, {1905, 1065}}));
    EXPECT_EQ(ScreenRectOf(needle, {1920, 1080}), (Rect{{1837.5f, 997.5f}, {1897.5f, 1057.5f}}));
    // 4:3 matching width at 0.8x: the canvas grows to 1280×960 units and the gauge stays in the corner.
    const Canvas& canvas = *scene.canvasObject->GetComponent<Canvas>();
    EXPECT_EQ(canvas.Size({1024, 768}), glm::vec2(1280, 960));
    EXPECT_EQ(ScreenRectOf(gauge, {1024, 768}), (Rect{{936, 720}, {1016, 760}}));
    EXPECT_EQ(canvas.FromScreen(canvas.ToScreen({300, 200}, {1024, 768}), {1024, 768}), glm::vec2(300, 200));

    // Off every canvas there is no rectangle.
    EXPECT_EQ(ScreenRectOf(scene.world.CreateObject("Loose"), {1920, 1080}), std::nullopt);
}

}  // namespace
}  // namespace gf
