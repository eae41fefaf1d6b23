/*
 * Tests the level map: which buttons open for a stored level, how the loading bar follows a scene
 * load, and that the first choice stands. Open builds the map and its loading screen and runs one
 * frame, so the stored level must be written before it. PlayLevel records the chosen level and
 * starts loading scene 2, which then advances as frames run. Tests that watch the load register
 * their own scene 2 with several steps, so that it lasts more than one frame.
 */
#include <vector>

#include "StandInScenesFixture.h"
#include "core/StoredKeys.h"
#include "frontend/LevelSelect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace gf {
namespace {

class LevelSelectTest : public StandInScenesFixture {
protected:
    LevelSelect& Open(int buttons, bool locked) {
        SceneObject& map = world_.CreateObject("LevelMap");
        auto& select = map.AddComponent<LevelSelect>();
        select.Locked = locked;
        for (int i = 0; i < buttons; ++i) {
            select.LevelButtons.emplace_back(world_.CreateObject("Level", &map).AddComponent<Button>());
        }
        SceneObject& screen = world_.CreateObject("Loading");
        screen.SetActive(false);
        select.Load_Screen = Ref<SceneObject>(screen);
        auto& bar = world_.CreateObject("Bar", &screen).AddComponent<Slider>();
        // Any value other than 0 would do; the bar test relies on it to show that the first frame
        // resets the bar.
        bar.SetValue(0.5f);  // whatever the content left there
        select.FillBar = Ref<Slider>(bar);
        Frames();
        return select;
    }
    static int Playable(const LevelSelect& select) {
        int playable = 0;
        for (const Ref<Button>& button : select.LevelButtons) playable += button->interactable ? 1 : 0;
        return playable;
    }
};

TEST_F(LevelSelectTest, LevelsBeyondTheHighestUnlockedAreLocked) {
    struct Case {
        int storedLevel;  // 0: absent
        bool locked;
        int buttons;
        int playable;
    };
    // An absent level counts as 1, and a stored 12 with 10 buttons opens just those 10. With
    // locking off, a stored 1 still leaves all 10 open.
    for (const Case c : {Case{0, true, 10, 1}, Case{3, true, 10, 3}, Case{1, false, 10, 10}, Case{12, true, 10, 10},
                         Case{3, true, 3, 3}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.storedLevel << " locked " << c.locked);
        FreshInstall();
        if (c.storedLevel > 0) WriteKey(store_, keys::kLevel, c.storedLevel);
        world_.LoadSceneNow(3);
        const LevelSelect& select = Open(c.buttons, c.locked);
        EXPECT_EQ(Playable(select), c.playable);
        // The count alone could be met by the wrong buttons; this shows that the open ones are the
        // first in the list.
        for (int i = 0; i < c.playable; ++i)
            EXPECT_TRUE(select.LevelButtons[static_cast<std::size_t>(i)]->interactable);
    }
}

TEST_F(LevelSelectTest, TheBarFollowsTheLoadAndReadsFullFromNineTenths) {
    constexpr int kSteps = 19;  // progress runs 0, 1/20, 2/20 ... 19/20, then the swap
    world_.RegisterScene(2, [](SceneLoadContext& context) {
        for (int i = 0; i < kSteps; ++i) context.AddStep([&world = context.GetWorld()] { world.CreateObject("Part"); });
    });
    LevelSelect& select = Open(3, true);
    const Slider& bar = *select.FillBar;
    EXPECT_EQ(bar.Value(), 0.0f);
    Frames(5);
    EXPECT_EQ(bar.Value(), 0.0f) << "nothing chosen yet";

    // Every value the bar takes, up to the frame whose end swaps the race scene in.
    std::vector<float> seen;
    // Added after the idle frames, so the list starts with the first change the load causes.
    select.FillBar->onValueChanged.Add([&seen](float value) { seen.push_back(value); });
    select.PlayLevel(2);
    EXPECT_EQ(Game().CurrentLevel, 2);
    EXPECT_TRUE(select.Load_Screen->ActiveSelf());
    // The limit of 40 leaves room for the 19 steps and ends the loop if the load never finishes,
    // so the test fails instead of hanging.
    for (int frame = 0; frame < 40 && world_.CurrentSceneIndex() != 2; ++frame) Frames();
    EXPECT_EQ(world_.CurrentSceneIndex(), 2);
    ASSERT_GE(seen.size(), 10u);
    // Strictly rising: a repeated value would fail as much as a falling one.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    // The bar shows no value between the threshold and 1; once progress reaches the threshold it
    // jumps to full.
    for (const float value : seen) EXPECT_TRUE(value == 1.0f || value < LevelSelect::kShownFullFrom) << value;
    EXPECT_LT(seen.front(), 0.1f);
    EXPECT_EQ(seen.back(), 1.0f);
    // The value before the last is still below the threshold, so full is reached in a single jump.
    EXPECT_LT(seen[seen.size() - 2], LevelSelect::kShownFullFrom);
}

TEST_F(LevelSelectTest, ASecondChoiceWhileLoadingIsIgnored) {
    world_.RegisterScene(2, [](SceneLoadContext& context) {
        // Empty steps keep the load going past the one frame below, so the second choice arrives
        // while it is under way.
        for (int i = 0; i < 5; ++i) context.AddStep([] {});
    });
    LevelSelect& select = Open(3, false);
    select.PlayLevel(1);
    // Locking is off, so level 3 is playable and only the running load can be what turns it away.
    Frames();
    select.PlayLevel(3);
    EXPECT_EQ(Game().CurrentLevel, 1);
}

TEST_F(LevelSelectTest, BackGoesToTheMenu) {
    Open(3, true).BackBtn();
    Frames();
    EXPECT_EQ(world_.CurrentSceneIndex(), 0);
}

}  // namespace
}  // namespace gf
