/*
 * Drives the mode selection screen by taps and direct calls and checks the stored mode, the marker
 * shown and the scene that follows. Each test opens the screen itself, acts on it and then runs
 * frames, because Continue loads the next scene only after a wait. The waits are counted in
 * frames, and 61 of them are taken as enough for the wait to end. Ad requests are read from a log
 * object that one test adds to the world.
 */
#include "frontend/FrontendFixture.h"

#include "content/frontend/ModeSelectionScreen.h"
#include "core/SceneIndex.h"
#include "frontend/ModeSelection.h"

namespace gf::test {
namespace {

class ModeSelectionTest : public FrontendFixture {
protected:
    // Looked up anew on each call, because opening the scene replaces the component. The result is
    // dereferenced unchecked, so the screen must be open.
    Mode_Selection& Selection() { return *world_.FindComponent<Mode_Selection>(); }
    static std::string Path(const char* name) { return std::string(mode_ui::kCanvas) + "/" + name; }
    // Joins the names of all lit markers, so two lit at once, or none, give a string that equals
    // no single button's name.
    std::string ChosenMarker() const {
        std::string chosen;
        for (const char* name : mode_ui::kModeButtons) {
            if (Shown(Path(name) + "/Selected")) chosen += name;
        }
        return chosen;
    }
};

TEST_F(ModeSelectionTest, OpeningChoosesModeZeroAndContinueWithoutAChoiceLoadsItsSceneAfterASecond) {
    // Any value but 0 serves here: the check below would fail if opening left the mode as it was.
    Game().Game_Mode = 2;  // left from an earlier visit
    Open(scenes::kModeSelection);
    EXPECT_EQ(Game().Game_Mode, 0);
    EXPECT_EQ(ChosenMarker(), "CombatRace");
    Tap(mode_ui::kContinue);
    EXPECT_TRUE(Shown(mode_ui::kLoading));
    Frames(55);  // just under a second since the tap
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kModeSelection);
    Frames(6);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kPreRaceMode0);
}

TEST_F(ModeSelectionTest, EachModeButtonLeadsToItsPreRaceScene) {
    // Mode, then scene index. Modes 1 and 2 lead to 5 and 4, so the scene cannot be worked out as
    // mode + 3.
    const std::vector<std::pair<int, int>> modeToScene{{0, 3}, {1, 5}, {2, 4}};
    for (const auto& [mode, scene] : modeToScene) {
        Open(scenes::kModeSelection);
        Tap(Path(mode_ui::kModeButtons[mode]));
        EXPECT_EQ(Game().Game_Mode, mode);
        EXPECT_EQ(ChosenMarker(), mode_ui::kModeButtons[mode]);
        Tap(mode_ui::kContinue);
        Frames(61);
        EXPECT_EQ(world_.CurrentSceneIndex(), scene) << "mode " << mode;
    }
}

TEST_F(ModeSelectionTest, AnUnknownModeStaysOnTheScreen) {
    Open(scenes::kModeSelection);
    // Set directly, since the buttons tapped in these tests give only 0 to 2. The value is stored
    // unchanged, and 120 frames are about twice the usual wait.
    Selection().Set_GameMode(7);
    Selection().CallScene();
    Frames(120);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kModeSelection);
    EXPECT_EQ(Game().Game_Mode, 7);
}

TEST_F(ModeSelectionTest, ContinueAsksForAVideoAdOnlyOnceARaceHasBeenPlayed) {
    AdRequestLog& ads = AddAdsObject();
    Open(scenes::kModeSelection);
    Selection().CallScene();
    EXPECT_EQ(ads.received, std::vector<std::string>{"HideBanner"});  // first run: no video

    store_.SetInt("Is_Played_Once", 1);
    // Emptied so that the next comparison sees the second visit's requests alone.
    ads.received.clear();
    Open(scenes::kModeSelection);
    Selection().CallScene();
    EXPECT_EQ(ads.received, (std::vector<std::string>{"HideBanner", "showVideoAd"}));  // before the wait
    Frames(61);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kPreRaceMode0);
}

TEST_F(ModeSelectionTest, HoldingTheBackKeyReopensTheScreenEveryFrame) {
    Open(scenes::kModeSelection);
    Tap(Path(mode_ui::kModeButtons[2]));
    EXPECT_EQ(Game().Game_Mode, 2);
    GetInput().Queue(InputEvent::BackDown());
    for (int frame = 0; frame < 3; ++frame) {
        // Kept for its address only; after the frame the old component may be gone and must not be
        // read.
        const Mode_Selection* before = &Selection();
        Frames(1);
        EXPECT_NE(&Selection(), before) << "frame " << frame;  // a fresh screen each frame
        EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kModeSelection);
    }
    Frames(1);
    // Mode 2 was tapped before the key went down, so 0 shows that reopening resets the choice too.
    EXPECT_EQ(Game().Game_Mode, 0);
    Tap(Path("Back"));
    Frames(1);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kModeSelection);
}

}  // namespace
}  // namespace gf::test
