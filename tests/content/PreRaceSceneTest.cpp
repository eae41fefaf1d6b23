/*
 * Walks through the screens before a race: the showroom, where cars are viewed, bought and
 * selected, and the level map that follows it. Each test writes its stored values first, opens a
 * scene, taps widgets by path and reads back what is shown. Settings live in memory, so purchases
 * and progress can be checked in the store or the GameManager. The last test goes through the main
 * states on three screen shapes and measures the widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "content/frontend/LevelMapScreen.h"
#include "content/frontend/ShowroomScreen.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

namespace sr = showroom_ui;
namespace lm = level_map_ui;

class PreRaceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineServices(world_);
        RegisterGameScenes(world_);
    }
    void Open(int scene = scenes::kPreRaceMode0) {
        world_.LoadSceneNow(scene);
        Frames(2);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world_.RunFrame(1.0 / 60.0);
    }
    // ASSERT_TRUE returns from this helper only, so after a failed click the calling test carries
    // on with the failure recorded.
    void Tap(const std::string& path) {
        ASSERT_TRUE(PointerDriver(world_).Click(path)) << path;
        Frames(2);
    }
    // Gives false both for an object that does not exist and for one hidden by itself or by a
    // parent.
    bool Shown(const std::string& path) const {
        const SceneObject* object = world_.FindPath(path);
        return object && object->ActiveInHierarchy();
    }
    std::string TextAt(const std::string& path) const {
        const SceneObject* object = world_.FindPath(path);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // The path must name an existing object that carries a Button, since both lookups are
    // dereferenced directly.
    Button& ButtonAt(const std::string& path) const { return *world_.FindPath(path)->GetComponent<Button>(); }

    GameManager& Game() { return GameManager::Instance(context_); }

    // The order of these three matters: the context is built over the store and the world over the
    // context, and they are destroyed in reverse.
    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
};

TEST_F(PreRaceSceneTest, ShowroomShowsOwnershipPriceAndCash) {
    // Stored values are written before the scene opens so that its widgets show them from the
    // start.
    WriteKey(store_, keys::kCash, 12500);
    Open();
    EXPECT_EQ(TextAt(sr::kCarName), "Viper");
    EXPECT_EQ(TextAt(sr::kCash), "$12,500");
    EXPECT_TRUE(Shown(sr::kOwned));
    EXPECT_EQ(TextAt(sr::kOwnedMark), "SELECTED");
    EXPECT_FALSE(ButtonAt(sr::kSelect).interactable);
    EXPECT_TRUE(Shown(sr::kContinue));
    EXPECT_FALSE(Shown(sr::kLock));
    EXPECT_FALSE(Shown(sr::kPriceTag));

    Tap(sr::kNext);
    EXPECT_EQ(TextAt(sr::kCarName), "Brute");
    EXPECT_TRUE(Shown(sr::kLock));
    EXPECT_TRUE(Shown(sr::kPriceTag));
    EXPECT_EQ(TextAt(sr::kAmount), "$30,000");
    EXPECT_FALSE(Shown(sr::kOwned));
    EXPECT_FALSE(Shown(sr::kContinue));

    // The car costs $30,000 and only $12,500 is there, so the tap must raise the alert and leave
    // the ownership key at 0.
    Tap(sr::kBuy);
    EXPECT_TRUE(Shown(sr::kAlert));
    EXPECT_EQ(ReadKey(store_, keys::kCarOwned1), 0);
    Tap(sr::kAlertOk);
    EXPECT_FALSE(Shown(sr::kAlert));

    // From the second car, the first step back reaches the first car and the next wraps round to
    // the last one.
    Tap(sr::kPrevious);
    Tap(sr::kPrevious);
    EXPECT_EQ(TextAt(sr::kCarName), "Phantom");
    EXPECT_EQ(TextAt(sr::kAmount), "$100,000");
}

TEST_F(PreRaceSceneTest, ABoughtCarIsSelectedAndLeadsOnToTheLevelMap) {
    // Exactly the price of the second car: having just enough must do, and 30000 - 30000 leaves
    // "$0".
    WriteKey(store_, keys::kCash, 30000);
    Open(scenes::kPreRaceMode1);
    Tap(sr::kNext);
    Tap(sr::kBuy);
    EXPECT_EQ(TextAt(sr::kCash), "$0");
    EXPECT_EQ(Game().Car_Id, 1);
    EXPECT_TRUE(Shown(sr::kContinue));
    EXPECT_EQ(TextAt(sr::kOwnedMark), "SELECTED");

    Tap(sr::kContinue);
    EXPECT_FALSE(Shown(sr::kCanvas));
    EXPECT_TRUE(Shown(lm::kCanvas));
    Tap(lm::kChangeCar);
    EXPECT_TRUE(Shown(sr::kCanvas));
    EXPECT_FALSE(Shown(lm::kCanvas));
}

TEST_F(PreRaceSceneTest, LevelMapLocksLevelsAndLoadsTheChosenOneBehindTheBar) {
    Open();
    Tap(sr::kContinue);
    const std::string level1 = lm::LevelButtonPath(1);
    const std::string level2 = lm::LevelButtonPath(2);
    EXPECT_EQ(TextAt(level1 + "/Track"), "Harbour Loop");
    EXPECT_EQ(TextAt(level1 + "/Laps"), "2 laps");
    EXPECT_TRUE(ButtonAt(level1).interactable);
    EXPECT_FALSE(Shown(level1 + "/Lock"));
    EXPECT_FALSE(ButtonAt(level2).interactable);
    EXPECT_TRUE(Shown(level2 + "/Lock"));

    // Clicks through the driver and ignores the result, because Tap would demand that the click
    // succeeds, and this button is locked.
    PointerDriver(world_).Click(level2);
    Frames(2);
    EXPECT_FALSE(Shown(lm::kLoading)) << "a locked level does not start";

    Tap(level1);
    EXPECT_TRUE(Shown(lm::kLoading));
    EXPECT_EQ(Game().CurrentLevel, 1);
    float last = 0.0f;
    bool rose = false;
    // Looks at the bar before each frame, for at most 30 frames, so a load that never ends fails
    // the scene check below. The value may stand still but not fall, and at least one reading must
    // lie strictly between 0 and 1; a bar that jumps from empty to full would leave `rose` false.
    for (int i = 0; i < 30 && world_.CurrentSceneIndex() != scenes::kGameplay; ++i) {
        // The bar belongs to the level map, so the lookup allows for it being absent.
        if (const SceneObject* bar = world_.FindPath(lm::kProgress)) {
            const float value = bar->GetComponent<Slider>()->Value();
            EXPECT_GE(value, last);
            rose = rose || (value > 0.0f && value < 1.0f);
            last = value;
        }
        Frames();
    }
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kGameplay);
    EXPECT_TRUE(rose) << "the bar shows the load between empty and full";
}

TEST_F(PreRaceSceneTest, TimedModeShowsTheClockOfTimedLevels) {
    // With 3 stored as the level, level 2 is open, whereas it is locked in the test above, which
    // stores nothing.
    WriteKey(store_, keys::kLevel, 3);
    Open(scenes::kPreRaceMode2);
    Tap(sr::kContinue);
    const std::string level2 = lm::LevelButtonPath(2);
    // The clock is shown as minutes and seconds: 2:10 stands for 130 seconds.
    EXPECT_EQ(TextAt(level2 + "/Clock"), "2:10 on the clock");
    EXPECT_TRUE(ButtonAt(level2).interactable);
}

// Every widget of every state on screen, buttons large enough for a finger and apart from
// each other, on a 4:3, a 16:9 and a 21:9 screen.
TEST_F(PreRaceSceneTest, LayoutsHoldOnEveryScreenShape) {
    struct State {
        const char* name;
        std::vector<std::string> taps;
    };
    // Each state is given by the taps that lead to it from a newly opened showroom; the scene is
    // loaded again for every state, so an open alert does not carry over to the next.
    const std::vector<State> states{{"owned car", {}},
                                    {"locked car", {sr::kNext}},
                                    {"alert", {sr::kNext, sr::kBuy}},
                                    {"level map", {sr::kContinue}}};
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(1680, 720)}) {
        for (const State& state : states) {
            SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y << " " << state.name);
            // Set before the scene opens, so that the frames run by Open already use the new size.
            world_.GetService<Input>()->SetScreenSize(screen);
            Open();
            for (const std::string& tap : state.taps) Tap(tap);
            // Sizes are measured against a screen height of 720. At 1024x768 the scale is about
            // 1.067, so the shorter side of a button must be at least 57 * 1.067, or about 60.8
            // pixels.
            const float scale = screen.y / 720.0f;
            std::vector<WidgetInfo> buttons;
            for (const WidgetInfo& widget : UiSystem::ActiveWidgets(world_)) {
                const glm::vec2 size = widget.screenRect.Size();
                // Such layers are meant to reach past the screen edges, so the bounds checks below
                // would fail on them.
                if (size.x >= 4000.0f) continue;  // backdrops and dimming layers
                EXPECT_GE(widget.screenRect.min.x, 0.0f) << widget.path;
                EXPECT_GE(widget.screenRect.min.y, 0.0f) << widget.path;
                EXPECT_LE(widget.screenRect.max.x, screen.x) << widget.path;
                EXPECT_LE(widget.screenRect.max.y, screen.y) << widget.path;
                if (widget.kind != "Button") continue;
                EXPECT_GE(std::min(size.x, size.y), 57.0f * scale) << widget.path;
                buttons.push_back(widget);
            }
            // Guards the pair check below, which would pass without comparing anything if no
            // buttons were found.
            EXPECT_GE(buttons.size(), 4u);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const Rect& a = buttons[i].screenRect;
                    const Rect& b = buttons[j].screenRect;
                    // Two rectangles are apart if one ends before the other begins on either axis.
                    // Shared edges are allowed: spans of 0 to 100 and 100 to 200 count as apart.
                    const bool apart =
                        a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                    EXPECT_TRUE(apart) << buttons[i].path << " overlaps " << buttons[j].path;
                }
            }
        }
    }
}

}  // namespace
}  // namespace gf
