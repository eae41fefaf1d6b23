/*
 * Checks where the widgets of the main menu and the mode selection screen end up on several screen
 * shapes, and how a held button looks. The layout tests set the screen's size before opening a
 * scene, then read the active widgets' rectangles back from the UI system. Those rectangles are
 * compared with the safe area in one test and with each other in the next. The last test splits a
 * tap into press and release to look at the button in between.
 */
#include "frontend/FrontendFixture.h"

#include "content/frontend/MainMenuScreen.h"
#include "core/SceneIndex.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

namespace gf::test {
namespace {

/// The menu screens on a phone-like 16:9, a 4:3 tablet, a 21:9 phone and a phone's browser page
/// with a notch and a home bar, every dialog open.
class ScreenLayoutTest : public FrontendFixture {
protected:
    void OpenAllDialogs() {
        for (UiScreen* screen : world_.FindComponents<UiScreen>(true)) {
            if (screen->kind == UiScreen::Kind::Dialog) screen->Object().SetActive(true);
        }
    }
};

TEST_F(ScreenLayoutTest, EveryWidgetStaysOnScreenAndEveryButtonTakesAFinger) {
    struct Shape {
        glm::vec2 size;
        glm::vec4 insets;  // left, bottom, right, top
    };
    const std::vector<Shape> shapes{
        {{1280, 720}, {}}, {{1024, 768}, {}}, {{1680, 720}, {}}, {{2400, 1080}, {}}, {{844, 390}, {47, 21, 47, 0}}};
    for (const int scene : {scenes::kMainMenu, scenes::kModeSelection}) {
        for (const auto& [size, insets] : shapes) {
            GetInput().SetScreenSize(size);
            GetInput().SetSafeAreaInsets(insets);
            Open(scene);
            OpenAllDialogs();
            // For the 844x390 page the insets leave 750x369, so a button must measure at least 57
            // * 369 / 720, about 29.2 px, each way. At 2400x1080 without insets it is 85.5 px.
            const Rect safe = GetInput().SafeArea();
            // 57 px at 1280x720 scale with the safe area's height.
            const float minSide = 57.0f * safe.Size().y / 720.0f;
            // Half a pixel of slack for rounding at the edges; the button sizes below get none.
            const float tolerance = 0.5f;
            int buttons = 0;
            for (const WidgetInfo& widget : UiSystem::ActiveWidgets(world_)) {
                // The same path is checked on five shapes, so a failure must name the size as well
                // as the widget.
                SCOPED_TRACE(widget.path + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
                // Band and Kerb match anywhere in the path, so widgets below such a node are
                // skipped too. The other names match only at the end: a dialog itself is skipped
                // while the widgets inside it are still checked.
                if (widget.path.ends_with("Backdrop") || widget.path.find("Band") != std::string::npos ||
                    widget.path.find("Kerb") != std::string::npos || widget.path.ends_with("Dialog") ||
                    widget.path.ends_with("Prompt") || widget.path.ends_with("Loading")) {
                    continue;  // full-screen layers and bands reach beyond the edges on purpose
                }
                const Rect& r = widget.screenRect;
                EXPECT_GE(r.min.x, safe.min.x - tolerance);
                EXPECT_GE(r.min.y, safe.min.y - tolerance);
                EXPECT_LE(r.max.x, safe.max.x + tolerance);
                EXPECT_LE(r.max.y, safe.max.y + tolerance);
                if (widget.kind != "Button") continue;
                ++buttons;
                EXPECT_GE(r.Size().x, minSide);
                EXPECT_GE(r.Size().y, minSide);
            }
            // Without a minimum count, a screen that came up with no buttons would pass every
            // check above.
            EXPECT_GE(buttons, 5);
        }
    }
}

// Dialogs are left as the scene opens them, since one laid over the screen could cover the buttons
// beneath it.
TEST_F(ScreenLayoutTest, ButtonsOnOneScreenNeverOverlap) {
    for (const glm::vec2 size : {glm::vec2(1024, 768), glm::vec2(1680, 720)}) {
        GetInput().SetScreenSize(size);
        for (const int scene : {scenes::kMainMenu, scenes::kModeSelection}) {
            Open(scene);
            std::vector<WidgetInfo> buttons;
            for (const WidgetInfo& widget : UiSystem::ActiveWidgets(world_)) {
                if (widget.kind == "Button") buttons.push_back(widget);
            }
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                // Starting at i + 1 takes each pair once and never sets a button against itself.
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const Rect& a = buttons[i].screenRect;
                    const Rect& b = buttons[j].screenRect;
                    // A gap along one axis is enough. Shared edges count as apart: x from 0 to 100
                    // beside x from 100 to 200 passes.
                    const bool apart =
                        a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                    EXPECT_TRUE(apart) << buttons[i].path << " and " << buttons[j].path;
                }
            }
        }
    }
}

TEST_F(ScreenLayoutTest, AHeldButtonLooksPressed) {
    Open(scenes::kMainMenu);
    PointerDriver finger(world_);
    // Asserted, because the look checked below means nothing if the press did not land.
    ASSERT_TRUE(finger.Press(menu_ui::kPlay));
    Frames(1);
    const Button& play = *world_.FindPath(menu_ui::kPlay)->GetComponent<Button>();
    EXPECT_EQ(play.Look(), ButtonLook::Pressed);
    EXPECT_NE(play.Tint(), play.normalColor);
    // The release sets off the change of scene. The play reference belongs to the main menu, so it
    // must not be read after this.
    ASSERT_TRUE(finger.Release(menu_ui::kPlay));
    Frames(1);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kModeSelection);
}

}  // namespace
}  // namespace gf::test
