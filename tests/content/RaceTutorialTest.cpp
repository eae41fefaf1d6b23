// The first-race tutorial as a new player meets it: it opens once the race is under way, each
// message closes with its own button and the next follows, SKIP ends it, it hides under the
// pause dialog, and it stays away from later races, other levels and the autopilot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameplaySceneFixture.h"
#include "content/race/RaceDialogs.h"
#include "content/race/RaceTutorial.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "platform/scene/World.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/UiSystem.h"
#include "race/LevelManager.h"

namespace gf {
namespace {

constexpr const char* kPanel = "HUD/Tutorial/Card/Panel";
constexpr const char* kResume = "Dialogs/Pause/Resume";

// LoadAndStart() changes no settings, so it relies on the fixture's defaults being a new player on
// level 1 without the autopilot, the one combination that has the tutorial.
class RaceTutorialTest : public GameplaySceneFixture {
protected:
    LevelManager& Controller() { return *world_.FindComponent<LevelManager>(); }
    bool Shown(const std::string& path) {
        const SceneObject* object = world_.FindPath(path);
        return object && object->ActiveInHierarchy();
    }
    // Messages are numbered from 1 to 4, and the path made here is also the parent of that
    // message's own button, reached by adding "/Next".
    std::string Message(int n) { return std::string(tutorial_ui::kMessagePrefix) + std::to_string(n); }
    void LoadAndStart() {
        world_.LoadSceneNow(scenes::kGameplay);
        Frames(2);
        EXPECT_FALSE(Shown(tutorial_ui::kTutorial)) << "the briefing comes first";
        PointerDriver(world_).Click(race_ui::kBriefingStart);
        for (int i = 0; i < 600 && Controller().Phase() != RacePhase::Racing; ++i) Frames(1);
        ASSERT_EQ(Controller().Phase(), RacePhase::Racing);
        Frames(1);
    }
};

TEST_F(RaceTutorialTest, MessagesOpenUnderWayFollowEachOtherAndHideUnderThePauseDialog) {
    LoadAndStart();
    ASSERT_TRUE(Shown(Message(1)));
    // The card covers no control, readout or the minimap of the HUD.
    Rect card{};
    std::vector<WidgetInfo> hud;
    for (const WidgetInfo& widget : UiSystem::ActiveWidgets(world_)) {
        if (widget.path == kPanel) card = widget.screenRect;
        // The tutorial's own widgets also live under HUD/, so they are left out; otherwise the
        // card would be reported as covering its own buttons.
        const bool ofTheHud = widget.path.rfind("HUD/", 0) == 0 && widget.path.rfind("HUD/Tutorial", 0) != 0;
        const bool shown = widget.kind == "Button" || widget.path == "HUD/Dashboard" || widget.path == "HUD/Minimap";
        if (ofTheHud && shown) hud.push_back(widget);
    }
    // The card starts as an empty rectangle. If no widget had the panel's path it would still be
    // empty here, and the overlap checks below would mean nothing.
    ASSERT_GT(card.max.x, card.min.x);
    for (const WidgetInfo& widget : hud) {
        const Rect& r = widget.screenRect;
        EXPECT_FALSE(card.min.x < r.max.x && r.min.x < card.max.x && card.min.y < r.max.y && r.min.y < card.max.y)
            << "the tutorial covers " << widget.path;
    }
    EXPECT_FALSE(Shown(Message(2)));
    // Click() reports whether it found something to press, so a false result shows that a message
    // still waiting cannot be closed early.
    EXPECT_FALSE(PointerDriver(world_).Click(Message(2) + "/Next")) << "only the message on show has a button";

    ASSERT_TRUE(PointerDriver(world_).Click(Message(1) + "/Next"));
    Frames(2);
    EXPECT_FALSE(Shown(Message(1)));
    EXPECT_FALSE(Shown(Message(2)));
    // At 60 frames a second this is three seconds plus five spare frames. The checks just above,
    // two frames after the tap, show that there really is a pause in which neither message is
    // visible.
    Frames(60 * 3 + 5);
    ASSERT_TRUE(Shown(Message(2))) << "the next message follows three seconds later";

    PointerDriver(world_).Click(race_ui::kPauseButton);
    Frames(1);
    EXPECT_FALSE(Shown(Message(2))) << "no message to tap through the pause dialog";
    ASSERT_TRUE(PointerDriver(world_).Click(kResume));
    Frames(2);
    EXPECT_TRUE(Shown(Message(2)));

    // Each tap is asserted, so it also proves that the previous wait brought up message n. After
    // message 4 the same wait shows that nothing follows it.
    for (int n = 2; n <= 4; ++n) {
        ASSERT_TRUE(PointerDriver(world_).Click(Message(n) + "/Next")) << n;
        Frames(60 * 3 + 5);
    }
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Controller().Phase(), RacePhase::Racing) << "the tutorial's end decides nothing";
}

TEST_F(RaceTutorialTest, SkipClosesEveryMessageForGood) {
    LoadAndStart();
    ASSERT_TRUE(PointerDriver(world_).Click(tutorial_ui::kSkip));
    // Ten seconds is longer than three of the three-second pauses between messages, so a message
    // still scheduled after SKIP would have had time to appear.
    Frames(60 * 10);
    EXPECT_FALSE(Shown(tutorial_ui::kTutorial));
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Shown(Message(n))) << n;
}

// Every case departs from the new player's first race in a single condition, so each condition is
// shown to be enough by itself to keep the tutorial away.
TEST_F(RaceTutorialTest, OnlyANewPlayersFirstLevelWithoutTheAutopilotHasIt) {
    const struct {
        const char* name;
        int level;
        int playedOnce;
        bool autopilot;
    } cases[] = {{"a later race", 1, 1, false}, {"level 2", 2, 0, false}, {"the autopilot", 1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are written in every round, because the store and the context outlive
        // the scene and would otherwise carry the previous case over. They are set before the
        // load, which decides whether the tutorial is built.
        store_.SetInt(keys::kIsPlayedOnce.name, c.playedOnce);
        GameManager::Instance(context_).CurrentLevel = c.level;
        GameplayOptions::Of(context_).autopilot = c.autopilot;
        world_.LoadSceneNow(scenes::kGameplay);
        Frames(2);
        // Asks for no object at all, which is stricter than a hidden one.
        EXPECT_EQ(world_.FindPath(tutorial_ui::kTutorial), nullptr);
    }
}

}  // namespace
}  // namespace gf
