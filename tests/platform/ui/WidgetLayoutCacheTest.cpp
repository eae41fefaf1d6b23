#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "UiTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/scene/Template.h"
#include "platform/ui/WidgetList.h"

namespace gf {
namespace {

using test::UiTestScene;

bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }

// A widget list keeps its layout tree while the structure stands, but UiRect and Canvas fields,
// the screen and the safe area are plain values that change under it: after each change every
// rectangle it gives must be the one ScreenRectOf works out from scratch, to the bit.
TEST(WidgetLayoutCache, RectanglesFollowFieldAndScreenChangesBitForBit) {
    UiTestScene scene;
    Canvas& canvas = *scene.canvasObject->GetComponent<Canvas>();
    SceneObject& panel = scene.Place("Panel", {100, 50}, {400, 300});
    SceneObject& group = scene.world.CreateObject("Group", &panel);  // no UiRect: the panel's rectangle
    scene.PlaceButton("Deep", {10, 10}, {80, 40}, &group);
    scene.Place("Label", {0, 0}, {33.3f, 17.7f}, &panel).AddComponent<Text>();
    UiRect& panelRect = *panel.GetComponent<UiRect>();
    SceneObject& safe = scene.world.CreateObject("Safe");
    Canvas& safeCanvas = safe.AddComponent<Canvas>();
    safeCanvas.withinSafeArea = true;
    safeCanvas.scaling = CanvasScaling::Expand;
    scene.PlaceButton("Corner", {5, 5}, {60, 60}, &safe);

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"as built", [] {}},
        {"panel moved", [&] { panelRect.anchoredPosition = {-7.25f, 3.5f}; }},
        {"panel stretched", [&] { panelRect.anchorMax = {0.8f, 0.9f}; panelRect.pivot = {0.3f, 0.7f}; }},
        {"panel resized", [&] { panelRect.sizeDelta = {-20.0f, 1.0f / 3.0f}; }},
        {"canvas matches height", [&] { canvas.matchWidthOrHeight = 1.0f; }},
        {"canvas reference", [&] { canvas.referenceResolution = {1920.0f, 1080.0f}; }},
        {"screen resized", [&] { scene.input.SetScreenSize({1023.0f, 767.0f}); }},
        {"safe-area insets", [&] { scene.input.SetSafeAreaInsets({44.0f, 21.0f, 30.0f, 0.0f}); }},
        {"canvas expands", [&] { canvas.scaling = CanvasScaling::Expand; }},
    };
    WidgetList list;
    for (const auto& [what, change] : changes) {
        change();
        const std::vector<Widget*>& widgets = list.InDrawOrder(scene.world);
        ASSERT_EQ(widgets.size(), 3u) << what;
        list.Layout().NewRound(ScreenSizeOf(scene.world));
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const Rect expected = *ScreenRectOf(widgets[i]->Object(), ScreenSizeOf(scene.world));
            EXPECT_TRUE(SameBits(list.Layout().WidgetScreenRect(i), expected))
                << what << ": " << widgets[i]->Object().Name();
        }
    }
}

// Pointers are routed through the kept layout: a change that touches no structure between two
// pointers must still decide which button a pointer reaches.
TEST(WidgetLayoutCache, PointersFollowLayoutChangesThatLeaveTheStructureAlone) {
    UiTestScene scene;
    Button& left = scene.PlaceButton("Left", {0, 0}, {100, 100});
    Button& right = scene.PlaceButton("Right", {200, 0}, {100, 100});
    Image& cover = scene.Place("Cover", {0, 0}, {100, 100}).AddComponent<Image>();
    cover.catchesPointers = false;
    UiRect& rightRect = *right.Object().GetComponent<UiRect>();
    EXPECT_EQ(scene.ui.ButtonAt(scene.world, {50, 50}), &left);

    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec2 point;
        Button* expected;
    };
    const Step steps[] = {
        {"right button slides over the left", [&] { rightRect.anchoredPosition = {20, 0}; }, {50, 50}, &right},
        {"and is gone from its old place", [] {}, {250, 50}, nullptr},
        {"the cover starts catching", [&] { cover.catchesPointers = true; }, {50, 50}, nullptr},
        {"the cover stops catching", [&] { cover.catchesPointers = false; }, {50, 50}, &right},
        {"the screen doubles", [&] { scene.input.SetScreenSize({2560, 1440}); }, {230, 190}, &right},
        {"the right button shrinks", [&] { rightRect.sizeDelta = {10, 10}; }, {150, 150}, &left},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(scene.ui.ButtonAt(scene.world, step.point), step.expected) << step.what;
    }

    // A press and release routed in frames see the same.
    scene.TakeLog();
    scene.Frame({InputEvent::PointerDown(0, {150, 150}), InputEvent::PointerUp(0, {150, 150})});
    EXPECT_EQ(scene.TakeLog(), (std::vector<std::string>{"Left:press", "Left:release", "Left:click"}));
}

// The list is kept while the trees that hold canvases keep their shape, whatever happens
// elsewhere. Every way a button can come onto a canvas, or leave one, without touching the
// canvas's own tree first must still reach it.
TEST(WidgetLayoutCache, ButtonsComingAndGoingFromOtherTreesAreSeen) {
    UiTestScene scene;
    World& world = scene.world;
    Button& base = scene.PlaceButton("Base", {0, 0}, {100, 100});
    SceneObject& elsewhere = world.CreateObject("Elsewhere");  // a tree with no canvas
    Button* made = nullptr;
    const Template overlay{"Overlay", "Untagged", [&](SceneObject& root) {
                               root.AddComponent<Canvas>().sortOrder = 1;
                               made = &scene.PlaceButton("Made", {0, 0}, {100, 100}, &root);
                           }};
    SceneObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Canvas>().sortOrder = 2;
    Button& late = scene.PlaceButton("Late", {0, 0}, {100, 100}, &hidden);
    EXPECT_EQ(scene.ui.ButtonAt(world, {50, 50}), &base);

    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<Button*()> expected;
    };
    const Step steps[] = {
        {"an unrelated object is made", [&] { world.CreateObject("Shot", &elsewhere); }, [&] { return &base; }},
        {"the base leaves for a tree with no canvas", [&] { base.Object().GetTransform().SetParent(&elsewhere.GetTransform()); },
         [&]() -> Button* { return nullptr; }},
        {"and comes back", [&] { base.Object().GetTransform().SetParent(&scene.canvasObject->GetTransform()); },
         [&] { return &base; }},
        {"a canvas is instantiated with a button", [&] { world.Instantiate(overlay); }, [&] { return made; }},
        {"a hidden canvas is shown", [&] { hidden.SetActive(true); }, [&] { return &late; }},
        {"the shown canvas is switched off", [&] { hidden.GetComponent<Canvas>()->SetEnabled(false); }, [&] { return made; }},
        {"a cover goes onto the made button's tree",
         [&] { scene.Place("Cover", {0, 0}, {100, 100}, &made->Object().Root()).AddComponent<Image>(); },
         [&]() -> Button* { return nullptr; }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(scene.ui.ButtonAt(world, {50, 50}), step.expected()) << step.what;
    }
}

}  // namespace
}  // namespace gf
